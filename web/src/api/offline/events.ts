export const OFFLINE_EVENT = 'morvessa:offline';

export interface OfflineDetail {
  offline: boolean;
  /** Writes of the current account still waiting to be sent. */
  queued: number;
}

export function fireOffline(detail: OfflineDetail): void {
  window.dispatchEvent(new CustomEvent<OfflineDetail>(OFFLINE_EVENT, { detail }));
}

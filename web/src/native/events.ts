// Window events the page's own parts use to tell each other about connectivity.

export const NETWORK_RESTORED_EVENT = 'morvessa:network-restored';
export const BACKGROUND_POLL_EVENT = 'morvessa:background-poll';

export function fireNetworkRestored(): void {
  window.dispatchEvent(new CustomEvent(NETWORK_RESTORED_EVENT));
}

import { useEffect, useState } from 'react';
import { invoke, listen } from '../bridge';
import { isDesktopShell } from '@/env/setting';

export interface UpdateInfo {
  currentVersion: string;
  availableVersion: string | null;
  /** The system's package manager installs updates; the program only reports them. */
  packageManaged: boolean;
}

export function asUpdateInfo(value: unknown): UpdateInfo | null {
  if (typeof value !== 'object' || value === null) return null;
  const { currentVersion, availableVersion, packageManaged } = value as Record<string, unknown>;
  if (typeof currentVersion !== 'string') return null;
  return {
    currentVersion,
    availableVersion: typeof availableVersion === 'string' ? availableVersion : null,
    packageManaged: packageManaged === true,
  };
}

/** The shell's update status, kept current by its "app-update-status" event (desktop only). */
export function useUpdateStatus(): UpdateInfo | null {
  const [status, setStatus] = useState<UpdateInfo | null>(null);
  useEffect(() => {
    if (!isDesktopShell()) return;
    let active = true;
    let heard = false;
    const accept = (value: unknown) => {
      const info = asUpdateInfo(value);
      if (active && info) setStatus(info);
    };
    const unlisten = listen('app-update-status', (value) => {
      heard = true;
      accept(value);
    });
    // An event that arrived meanwhile is newer than the answer to this first question.
    invoke('get_update_status').then(
      (value) => {
        if (!heard) accept(value);
      },
      () => {},
    );
    return () => {
      active = false;
      unlisten();
    };
  }, []);
  return status;
}

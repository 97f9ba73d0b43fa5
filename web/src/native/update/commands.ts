// The update commands of the desktop shell: a check on request and the install of one version.
import { invoke } from '../bridge';
import { asUpdateInfo, type UpdateInfo } from './useUpdateStatus';

export async function checkUpdateNow(): Promise<UpdateInfo> {
  const info = asUpdateInfo(await invoke('check_update_now'));
  if (!info) throw new Error('Приложение ответило неожиданно');
  return info;
}

/** Installs exactly this version; answers the shell's result text. */
export async function installUpdate(version: string): Promise<string> {
  const answer = await invoke<unknown>('install_update', { version });
  return typeof answer === 'string' ? answer : '';
}

import { fetchRaw, LOGIN_PATH } from './fetchRaw';
import { setToken } from '@/env/session';

/** Checks a key with the server; on success it becomes the key of every later call. */
export async function login(key: string): Promise<boolean> {
  const response = await fetchRaw(LOGIN_PATH, {
    method: 'POST',
    body: JSON.stringify({ token: key }),
  });
  if (!response.ok) return false;
  setToken(key);
  return true;
}

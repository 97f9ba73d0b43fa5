// The access key lives in local storage: present means signed in.

export const TOKEN_KEY = 'morvessa_token';

export function getToken(): string | null {
  try {
    return localStorage.getItem(TOKEN_KEY);
  } catch {
    return null;
  }
}

export function setToken(key: string): void {
  localStorage.setItem(TOKEN_KEY, key);
}

export function clearToken(): void {
  try {
    localStorage.removeItem(TOKEN_KEY);
  } catch {
    // Nothing stored that could be removed.
  }
}

import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from 'react';
import { clearToken, getToken, setToken } from '@/env/session';
import { releaseNativeSession } from '@/native/signOut';

export interface Auth {
  isAuthenticated: boolean;
  signIn: (key: string) => void;
  signOut: () => Promise<void>;
}

const AuthContext = createContext<Auth | null>(null);

export function AuthProvider({ children }: { children: ReactNode }) {
  const [isAuthenticated, setAuthenticated] = useState(() => getToken() !== null);

  const signIn = useCallback((key: string) => {
    setToken(key);
    setAuthenticated(true);
  }, []);

  const signOut = useCallback(async () => {
    // The shell forgets the push registration and the widget while the key still works.
    await releaseNativeSession().catch(() => {});
    clearToken();
    setAuthenticated(false);
  }, []);

  const value = useMemo(
    () => ({ isAuthenticated, signIn, signOut }),
    [isAuthenticated, signIn, signOut],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): Auth {
  const auth = useContext(AuthContext);
  if (!auth) throw new Error('useAuth must be used within AuthProvider');
  return auth;
}

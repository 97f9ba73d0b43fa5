import { render } from '@testing-library/react';
import { useEffect } from 'react';
import { MemoryRouter, useLocation } from 'react-router-dom';
import { AuthProvider } from '@/frame/auth/AuthProvider';
import { AppRoutes } from '@/frame/routes/AppRoutes';

let currentPath = '';

function PathProbe() {
  const { pathname } = useLocation();
  useEffect(() => {
    currentPath = pathname;
  }, [pathname]);
  return null;
}

/** Renders the whole route table at a path, as the application does. */
export function renderApp(path: string) {
  const result = render(
    <MemoryRouter
      initialEntries={[path]}
      future={{ v7_startTransition: true, v7_relativeSplatPath: true }}
    >
      <AuthProvider>
        <AppRoutes />
        <PathProbe />
      </AuthProvider>
    </MemoryRouter>,
  );
  return { ...result, path: () => currentPath };
}

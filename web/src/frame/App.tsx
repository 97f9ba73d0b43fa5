import { BrowserRouter } from 'react-router-dom';
import { isDesktopShell } from '@/env/setting';
import { UpdatePrompt } from './update/UpdatePrompt';
import { AuthProvider } from './auth/AuthProvider';
import { ErrorBoundary } from './components/ErrorBoundary';
import { TitleBar } from './layout/TitleBar';
import { AppRoutes } from './routes/AppRoutes';
import './App.css';

export function App() {
  return (
    <ErrorBoundary scope="app">
      <BrowserRouter future={{ v7_startTransition: true, v7_relativeSplatPath: true }}>
        <AuthProvider>
          {isDesktopShell() ? <TitleBar /> : null}
          <AppRoutes />
          {isDesktopShell() ? <UpdatePrompt /> : null}
        </AuthProvider>
      </BrowserRouter>
    </ErrorBoundary>
  );
}

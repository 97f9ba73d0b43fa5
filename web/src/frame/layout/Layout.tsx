import { lazy, Suspense, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { Outlet, useLocation, useNavigate } from 'react-router-dom';
import { prefetchForOffline } from '@/api/prefetch';
import { startBackgroundNotifications } from '@/native/background/coordinator';
import { listen } from '@/native/bridge';
import { BACKGROUND_POLL_EVENT, NETWORK_RESTORED_EVENT } from '@/native/events';
import { isDesktopShell, isPhoneShell } from '@/env/setting';
import { startWidgetSnapshotLoop } from '@/native/widgetSnapshot';
import { useAuth } from '../auth/AuthProvider';
import { ErrorBoundary } from '../components/ErrorBoundary';
import { AVAILABLE_SECTIONS } from '../routes/pages';
import { AskButton } from './AskButton';
import { NAVIGATION, orderNavigation } from './navigation';
import { OfflineBanner } from './OfflineBanner';
import { replyDockOpen } from './replyDock';
import { Sidebar } from './Sidebar';
import { TabBar } from './TabBar';
import { useWindowEvent } from '@/hooks/useWindowEvent';
import { useConnection } from './useConnection';
import { useNavOrder } from './useNavOrder';
import { useRunningJobs } from './useRunningJobs';
import { useUnreadCount } from './useUnreadCount';
import './Layout.css';

// The ask window brings the conversation and its Markdown renderer; most runs never open it, so
// they load with its first opening.
const AskWindow = lazy(() => import('./AskWindow'));

export interface LayoutContext {
  /** Mounts the current page anew so that it reloads what it shows. */
  remountPage: () => void;
}

/** The signed-in window: navigation, the always-present widgets and the current page. */
export function Layout() {
  const { signOut } = useAuth();
  const navigate = useNavigate();
  const { pathname } = useLocation();
  const order = useNavOrder();
  const unread = useUnreadCount();
  const jobs = useRunningJobs();
  const connection = useConnection();
  const [pageKey, setPageKey] = useState(0);
  const [askOpen, setAskOpen] = useState(false);
  const prefetched = useRef(false);

  const entries = useMemo(
    () =>
      orderNavigation(
        NAVIGATION.filter((entry) => AVAILABLE_SECTIONS.has(entry.path)),
        order,
      ),
    [order],
  );
  const remountPage = useCallback(() => setPageKey((key) => key + 1), []);

  useEffect(() => startBackgroundNotifications(), []);
  useEffect(() => startWidgetSnapshotLoop(), []);

  useEffect(() => {
    if (prefetched.current) return;
    prefetched.current = true;
    void prefetchForOffline();
  }, []);

  useEffect(() => {
    if (!isDesktopShell()) return;
    return listen('background-poll', () => {
      window.dispatchEvent(new CustomEvent(BACKGROUND_POLL_EVENT));
    });
  }, []);

  const path = useRef(pathname);
  useEffect(() => {
    path.current = pathname;
  }, [pathname]);
  useWindowEvent(NETWORK_RESTORED_EVENT, () => {
    if (!isPhoneShell() || path.current === '/mail/new' || replyDockOpen()) return;
    remountPage();
  });

  const onSignOut = useCallback(() => {
    void signOut().then(() => navigate('/login', { replace: true }));
  }, [signOut, navigate]);

  const closeAsk = useCallback(() => {
    setAskOpen(false);
    remountPage();
  }, [remountPage]);

  // Focus goes back to the button that opened the ask window once it closes.
  const askButton = useRef<HTMLButtonElement>(null);
  const askWasOpen = useRef(false);
  useEffect(() => {
    if (askWasOpen.current && !askOpen) askButton.current?.focus();
    askWasOpen.current = askOpen;
  }, [askOpen]);

  const context: LayoutContext = useMemo(() => ({ remountPage }), [remountPage]);

  return (
    <div className="layout">
      <Sidebar
        entries={entries}
        unread={unread}
        jobs={jobs}
        offline={connection.offline}
        onSignOut={onSignOut}
      />
      <main className="layout-main">
        <OfflineBanner state={connection} />
        <ErrorBoundary key={pageKey}>
          <Outlet context={context} />
        </ErrorBoundary>
      </main>
      <TabBar
        entries={entries}
        unread={unread}
        jobs={jobs}
        offline={connection.offline}
        onSignOut={onSignOut}
      />
      {pathname !== '/chat' && !askOpen ? (
        <AskButton ref={askButton} onOpen={() => setAskOpen(true)} />
      ) : null}
      {askOpen ? (
        <Suspense fallback={null}>
          <AskWindow onClose={closeAsk} />
        </Suspense>
      ) : null}
    </div>
  );
}

import { lazy, Suspense } from 'react';
import { Navigate, Route, Routes } from 'react-router-dom';
import { RequireAuth } from '../auth/RequireAuth';
import { Layout } from '../layout/Layout';
import { LoginPage } from '../login/LoginPage';
import { PageLoading } from './PageLoading';
import { PAGE_ROUTES, PENDING_ROUTES } from './pages';
import { SectionPending } from './SectionPending';

const pages = PAGE_ROUTES.map((route) => ({ ...route, Page: lazy(route.load) }));

export function AppRoutes() {
  return (
    <Routes>
      <Route path="/login" element={<LoginPage />} />
      <Route
        element={
          <RequireAuth>
            <Layout />
          </RequireAuth>
        }
      >
        {pages.flatMap(({ paths, Page }) =>
          paths.map((path) => (
            <Route
              key={path}
              path={path}
              element={
                <Suspense fallback={<PageLoading />}>
                  <Page />
                </Suspense>
              }
            />
          )),
        )}
        {PENDING_ROUTES.flatMap(({ section, paths }) =>
          paths.map((path) => (
            <Route key={path} path={path} element={<SectionPending section={section} />} />
          )),
        )}
      </Route>
      <Route path="*" element={<Navigate to="/" replace />} />
    </Routes>
  );
}

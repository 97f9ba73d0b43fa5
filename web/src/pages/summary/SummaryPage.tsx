import { useCallback, useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { callJson } from '@/api/client';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { PageHeader } from '@/frame/components/PageHeader';
import { SkeletonEventRows, SkeletonSummaryNumbers } from '@/frame/components/Skeleton';
import { formatDayHeading } from '@/frame/format/dates';
import { countWithNoun } from '@/frame/format/plural';
import { parseDashboard, type Dashboard } from './dashboard';
import { Counters } from './Counters';
import { DayPlan } from './DayPlan';
import { UrgentTasks } from './UrgentTasks';
import './SummaryPage.css';
import { errorMessage } from '@/lib/errorMessage';

const REFRESH_MS = 120_000;

export default function SummaryPage() {
  const { t } = useI18n();
  const [dashboard, setDashboard] = useState<Dashboard | null>(null);
  const [error, setError] = useState<string | null>(null);

  const latest = useRef(0);

  const load = useCallback(() => {
    // Loads overlap (focus, the timer); only the last one started may change the page.
    const request = ++latest.current;
    callJson<unknown>('/api/dashboard')
      .then((answer) => {
        if (request !== latest.current) return;
        setDashboard(parseDashboard(answer));
        setError(null);
      })
      .catch((failure: unknown) => {
        if (request !== latest.current) return;
        // What is already on screen stays; the error shows above it.
        setError(errorMessage(failure));
      });
  }, []);

  useEffect(() => {
    load();
    const timer = setInterval(load, REFRESH_MS);
    const onFocus = () => load();
    window.addEventListener('focus', onFocus);
    return () => {
      clearInterval(timer);
      window.removeEventListener('focus', onFocus);
    };
  }, [load]);

  const now = new Date();
  const loading = dashboard === null && error === null;

  return (
    <div className="summary">
      <PageHeader title={t('Сводка')} subtitle={formatDayHeading(now)} />
      {error ? <Alert kind="error">{t(error)}</Alert> : null}
      {dashboard && dashboard.reminders.length > 0 ? (
        <Alert kind="warning">
          {t('Напоминания сработали: ')}
          {dashboard.reminders.map((item) => item.title).join(' · ')}
          {' — '}
          <Link to="/board">{t('открыть задачки')}</Link>
        </Alert>
      ) : null}
      {loading ? <SkeletonSummaryNumbers /> : <Counters dashboard={dashboard} />}
      <div className="summary-columns">
        <section className="summary-card">
          <header className="summary-card-head">
            <h2>{t('План на день')}</h2>
            <Link to="/calendar">{t('календарь')}</Link>
          </header>
          {loading ? <SkeletonEventRows count={3} /> : <DayPlan dashboard={dashboard} now={now} />}
        </section>
        <section className="summary-card">
          <header className="summary-card-head">
            <h2>{t('Срочные задачи')}</h2>
            <Link to="/board">{t('доска')}</Link>
          </header>
          {loading ? <SkeletonEventRows count={2} /> : <UrgentTasks dashboard={dashboard} />}
          {dashboard && dashboard.urgent.length > 0 ? (
            <p className="summary-total">
              {t('Всего в работе:')}{' '}
              {countWithNoun(dashboard.urgent.length, 'задача', 'задачи', 'задач')}
            </p>
          ) : null}
        </section>
      </div>
    </div>
  );
}

import { useCallback, useState, type KeyboardEvent } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Alert } from '@/frame/components/Alert';
import { PageHeader } from '@/frame/components/PageHeader';
import { CasesStats } from './CasesStats';
import { ExamplesList } from './ExamplesList';
import { IncomingList } from './IncomingList';
import { RebuildProgress } from './RebuildProgress';
import { canShowMore, tabLabel } from './casesRules';
import { useCasesPage } from './useCasesPage';
import './CasesPage.css';

type Tab = 'incoming' | 'examples';

const TABS: { id: Tab; label: string }[] = [
  { id: 'incoming', label: 'Все обращения' },
  { id: 'examples', label: 'Примеры ответов' },
];

export default function CasesPage() {
  const { t } = useI18n();
  const page = useCasesPage();
  const { stats } = page;
  const [tab, setTab] = useState<Tab>('incoming');
  const [openId, setOpenId] = useState<string | null>(null);

  const toggleOpen = useCallback(
    (id: string) => setOpenId((current) => (current === id ? null : id)),
    [],
  );

  const onTabKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'ArrowLeft' && event.key !== 'ArrowRight') return;
    event.preventDefault();
    const next: Tab = tab === 'incoming' ? 'examples' : 'incoming';
    setTab(next);
    document.getElementById(`cases-tab-${next}`)?.focus();
  };

  const counts: Record<Tab, number | null> = {
    incoming: stats ? stats.incoming : null,
    examples: stats ? stats.total : null,
  };

  return (
    <div className="cases">
      <PageHeader title={t('Обращения')} />
      {page.error ? <Alert kind="error">{t(page.error)}</Alert> : null}
      {stats ? <CasesStats stats={stats} /> : null}
      {stats ? (
        <p className="cases-note">
          {t('Ответы короче')} {stats.minReplyChars} {t('знаков в черновики не идут.')}
        </p>
      ) : null}
      <div className="cases-tabs" role="tablist" aria-label={t('Обращения')} onKeyDown={onTabKey}>
        {TABS.map(({ id, label }) => (
          <button
            key={id}
            id={`cases-tab-${id}`}
            type="button"
            role="tab"
            className="cases-tab"
            aria-selected={tab === id}
            aria-controls="cases-panel"
            tabIndex={tab === id ? 0 : -1}
            onClick={() => setTab(id)}
          >
            {tabLabel(t(label), counts[id])}
          </button>
        ))}
      </div>
      <div id="cases-panel" role="tabpanel" aria-labelledby={`cases-tab-${tab}`}>
        {tab === 'incoming' ? (
          <IncomingList
            items={page.incoming}
            showMore={canShowMore(stats, page.incoming?.length ?? 0, page.exhausted)}
            loadingMore={page.loadingMore}
            onShowMore={page.showMore}
          />
        ) : (
          <>
            <div className="cases-rebuild-line">
              <span>
                {t(
                  'Здесь только обращения с найденным ответом. Новые пары появятся после пересборки.',
                )}
              </span>
              <button
                type="button"
                className="btn btn-secondary"
                disabled={page.startingRebuild}
                onClick={page.rebuild}
              >
                {t('Пересобрать примеры')}
              </button>
            </div>
            {page.rebuildStarted ? (
              <RebuildProgress runId={page.rebuildStarted.runId} onFinished={page.reloadBase} />
            ) : null}
            <ExamplesList
              pairs={page.pairs}
              openId={openId}
              onToggleOpen={toggleOpen}
              onSwitch={page.switchPair}
            />
          </>
        )}
      </div>
    </div>
  );
}

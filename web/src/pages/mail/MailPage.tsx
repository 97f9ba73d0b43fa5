import { useCallback, useEffect, useRef, useState } from 'react';
import { useLocation, useParams } from 'react-router-dom';
import { EmptyState } from '@/frame/components/EmptyState';
import { useConfirm } from '@/frame/components/useConfirm';
import { useI18n } from '@/i18n/useI18n';
import { NewLetter } from './compose/NewLetter';
import { DraftsView } from './drafts/DraftsView';
import { useDraftList } from './drafts/useDraftList';
import { useDraftScope } from './drafts/useDraftScope';
import { DEFAULT_FILTERS, type Filters } from './list/listQuery';
import { MailListPane } from './list/MailListPane';
import { useMailList } from './list/useMailList';
import { useSync } from './list/useSync';
import { deleteLetter, markAllSeen } from './mailApi';
import { fetchSettings } from '@/api/resources/settings';
import { scopedMemory } from '@/api/scopedMemory';
import { fireMailFlags } from './mailEvents';
import type { MailItem } from './mailTypes';
import { Reader } from './reader/Reader';
import './MailPage.css';
import { errorMessage } from '@/lib/errorMessage';
import { Alert } from '@/frame/components/Alert';

type View = 'none' | 'letter' | 'new' | 'drafts';

// The chosen filters outlive the page while the application runs, so coming back to the
// mail shows the same list; another account starts from the default ones.
const rememberedFilters = scopedMemory<Filters>(DEFAULT_FILTERS);

const KIND_WORD = { personal: 'переписка', noise: 'шум', all: 'всё' };

export default function MailPage() {
  const { t } = useI18n();
  const { pathname } = useLocation();
  const { id } = useParams();
  const view: View =
    pathname === '/mail/new'
      ? 'new'
      : pathname === '/mail/drafts'
        ? 'drafts'
        : id
          ? 'letter'
          : 'none';
  const openId = view === 'letter' ? id : undefined;
  const confirm = useConfirm();
  const scope = useDraftScope();
  const drafts = useDraftList(scope);
  const [filters, setFilters] = useState(rememberedFilters.get);
  const [folders, setFolders] = useState<string[]>([]);
  const [pageError, setPageError] = useState<string | null>(null);
  // The sync job refreshes the list on each of its polls; the timed refresh waits meanwhile.
  const refresh = useRef(() => {});
  const sync = useSync(useCallback(() => refresh.current(), []));
  const list = useMailList(filters, view !== 'drafts' && !sync.syncing);
  useEffect(() => {
    refresh.current = list.refreshQuietly;
  });

  useEffect(() => {
    rememberedFilters.set(filters);
  }, [filters]);

  useEffect(() => {
    fetchSettings().then(
      ({ account }) => setFolders(account?.sync_folders ?? []),
      () => undefined,
    );
  }, []);

  const onFilters = useCallback(
    (patch: Partial<Filters>) => setFilters((was) => ({ ...was, ...patch })),
    [],
  );

  // Kept stable, so that letter rows (memoised) skip re-rendering when the page does.
  const { patch: patchList } = list;
  const onDelete = useCallback(
    async (item: MailItem) => {
      const answer = await confirm({
        title: 'Убрать письмо в корзину?',
        text: item.subject?.trim() || t('(без темы)'),
        confirmLabel: 'Удалить',
        danger: true,
      });
      if (answer !== 'yes') return;
      setPageError(null);
      try {
        await deleteLetter(item.id);
        patchList((items) => items.filter((other) => other.id !== item.id));
        fireMailFlags();
      } catch (failure) {
        setPageError(errorMessage(failure));
      }
    },
    [confirm, patchList, t],
  );
  const onDeleteRow = useCallback((item: MailItem) => void onDelete(item), [onDelete]);

  const onReadAll = useCallback(async () => {
    const where = filters.folder ? `${t('в папке')} «${filters.folder}»` : t('во всех папках');
    const text =
      `${t('Отметка поставится на почтовом сервере —')} ${where}, ${t('фильтр')} «${t(KIND_WORD[filters.kind])}».` +
      (list.unread > 0 ? ` ${t('В списке сейчас непрочитанных:')} ${list.unread}.` : '');
    const answer = await confirm({
      title: 'Прочитать все письма?',
      text,
      confirmLabel: 'Прочитать все',
    });
    if (answer !== 'yes') return;
    setPageError(null);
    try {
      await markAllSeen({
        folder: filters.folder,
        kind: filters.kind === 'all' ? null : filters.kind,
        direction: filters.side === 'all' ? null : filters.side,
      });
      list.reload();
      fireMailFlags();
    } catch (failure) {
      setPageError(errorMessage(failure));
    }
  }, [confirm, filters, list, t]);

  let main;
  if (view === 'new') main = <NewLetter scope={scope} />;
  else if (view === 'drafts') main = <DraftsView scope={scope} list={drafts} />;
  else if (openId) main = <Reader key={openId} id={openId} scope={scope} />;
  else if (!list.loading && list.items.length === 0 && !list.error)
    main = (
      <EmptyState
        icon="mail"
        title="Писем нет"
        text="Смени фильтр слева или запусти синхронизацию кнопкой обновления."
      />
    );
  else
    main = (
      <EmptyState
        icon="mail"
        title="Выберите письмо"
        text="Письмо откроется после вашего выбора в списке."
      />
    );

  return (
    <div className={`mail-page is-${view}`}>
      <aside className="mail-page-list">
        <MailListPane
          list={list}
          openId={openId}
          onDelete={onDeleteRow}
          filters={filters}
          onFilters={onFilters}
          folders={folders}
          draftCount={drafts.drafts.length}
          sync={sync}
          onReadAll={() => void onReadAll()}
        />
      </aside>
      <main className="mail-page-main">
        {pageError ? <Alert className="mail-page-error">{pageError}</Alert> : null}
        {main}
      </main>
    </div>
  );
}

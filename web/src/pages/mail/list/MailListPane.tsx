import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useRef,
  type CSSProperties,
  type UIEvent,
} from 'react';
import { useHref, useLocation, useNavigate } from 'react-router-dom';
import { scopedMemory } from '@/api/scopedMemory';
import { Alert } from '@/frame/components/Alert';
import { iconMask } from '@/frame/components/Icon';
import { Skeleton, skeletonWidth } from '@/frame/components/Skeleton';
import { useI18n } from '@/i18n/useI18n';
import type { MailItem } from '../mailTypes';
import { ListToolbar, type ListToolbarProps } from './ListToolbar';
import { MailRow } from './MailRow';
import type { MailList } from './useMailList';
import { useListKeys } from './useListKeys';
import './MailListPane.css';

const NEAR_END_PX = 400;

// Every row's trash button paints this one icon (MailRow.css).
const ROW_ICONS = { '--mail-row-trash': iconMask('trash') } as CSSProperties;

// Where the list was scrolled to, kept across the page's remounts between routes (for the
// account that scrolled it).
const savedScroll = scopedMemory(0);

export interface MailListPaneProps extends Omit<ListToolbarProps, 'shown' | 'unread'> {
  list: MailList;
  openId: string | undefined;
  onDelete: (item: MailItem) => void;
}

function LoadingRows() {
  return (
    <div className="mail-list-loading" aria-busy="true">
      {Array.from({ length: 8 }, (_, i) => (
        <div key={i} className="mail-list-loading-row">
          <Skeleton width={34} height={34} className="skeleton-round" />
          <div className="mail-list-loading-lines">
            <Skeleton width={skeletonWidth(i, 30, 24)} height={12} />
            <Skeleton width={skeletonWidth(i)} height={10} />
          </div>
        </div>
      ))}
    </div>
  );
}

export function MailListPane({ list, openId, onDelete, ...toolbar }: MailListPaneProps) {
  const { t } = useI18n();
  useListKeys(list.items, openId);
  const { hasMore, loadMore } = list;
  const hrefBase = useHref('/mail');
  const navigate = useNavigate();
  const location = useLocation();
  // Read at click time, so that rows need not re-render when another letter opens.
  const here = useRef('');
  useEffect(() => {
    here.current = location.pathname + location.search + location.hash;
  });
  const onOpen = useCallback(
    (id: string) => {
      const to = `/mail/${id}`;
      // Opening the letter already open replaces the entry, as a router link does.
      navigate(to, { replace: here.current === to });
    },
    [navigate],
  );

  const scroller = useRef<HTMLDivElement>(null);
  const hasItems = list.items.length > 0;
  useLayoutEffect(() => {
    // A fresh list is at the top already; setting it anyway would force a layout mid-commit.
    const top = savedScroll.get();
    if (hasItems && top > 0 && scroller.current) scroller.current.scrollTop = top;
  }, [hasItems]);

  const onScroll = useCallback(
    (event: UIEvent<HTMLDivElement>) => {
      const box = event.currentTarget;
      savedScroll.set(box.scrollTop);
      if (hasMore && box.scrollHeight - box.scrollTop - box.clientHeight < NEAR_END_PX) loadMore();
    },
    [hasMore, loadMore],
  );

  let body;
  if (list.loading) body = <LoadingRows />;
  else if (list.error && list.items.length === 0)
    body = (
      <div className="mail-list-message">
        <Alert kind="error">{list.error}</Alert>
      </div>
    );
  else if (list.items.length === 0)
    body = (
      <p className="mail-list-empty">{t('Писем нет. Проверь фильтр или запусти синхронизацию.')}</p>
    );
  else
    body = (
      <>
        <ul className="mail-list" style={ROW_ICONS}>
          {list.items.map((item) => (
            <MailRow
              key={item.id}
              item={item}
              active={item.id === openId}
              hrefBase={hrefBase}
              t={t}
              onOpen={onOpen}
              onDelete={onDelete}
            />
          ))}
        </ul>
        {list.error ? (
          <div className="mail-list-message">
            <Alert kind="error">{list.error}</Alert>
          </div>
        ) : null}
        {list.hasMore ? (
          <div className="mail-list-more">
            <button
              type="button"
              className="btn btn-secondary"
              disabled={list.loadingMore}
              onClick={list.loadMore}
            >
              {t('Показать ещё')}
            </button>
          </div>
        ) : null}
      </>
    );

  return (
    <div className="mail-list-pane">
      <ListToolbar {...toolbar} shown={list.items.length} unread={list.unread} />
      <div ref={scroller} className="mail-list-scroll" onScroll={onScroll}>
        {body}
      </div>
    </div>
  );
}

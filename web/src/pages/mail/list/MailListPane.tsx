import { useCallback, useLayoutEffect, useRef, type UIEvent } from 'react';
import { Alert } from '../../../frame/components/Alert';
import { Skeleton, skeletonWidth } from '../../../frame/components/Skeleton';
import { useI18n } from '../../../i18n/useI18n';
import type { MailItem } from '../mailTypes';
import { ListToolbar, type ListToolbarProps } from './ListToolbar';
import { MailRow } from './MailRow';
import type { MailList } from './useMailList';
import { useListKeys } from './useListKeys';
import './MailListPane.css';

const NEAR_END_PX = 400;

// Where the list was scrolled to, kept across the page's remounts between routes.
let savedScroll = 0;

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

  const scroller = useRef<HTMLDivElement>(null);
  const hasItems = list.items.length > 0;
  useLayoutEffect(() => {
    if (hasItems && scroller.current) scroller.current.scrollTop = savedScroll;
  }, [hasItems]);

  const onScroll = useCallback(
    (event: UIEvent<HTMLDivElement>) => {
      const box = event.currentTarget;
      savedScroll = box.scrollTop;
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
        <ul className="mail-list">
          {list.items.map((item) => (
            <MailRow key={item.id} item={item} active={item.id === openId} onDelete={onDelete} />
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

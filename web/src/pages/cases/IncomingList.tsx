import { memo } from 'react';
import { Link } from 'react-router-dom';
import type { IncomingRequest } from '@/api/resources/cases';
import { useI18n } from '@/i18n/useI18n';
import { EmptyState } from '@/frame/components/EmptyState';
import { formatShortDate } from '@/frame/format/dates';
import { SkeletonBlocks } from '@/frame/components/Skeleton';

const RequestRow = memo(function RequestRow({ item }: { item: IncomingRequest }) {
  const { t } = useI18n();
  return (
    <li>
      <Link
        to={`/mail/${encodeURIComponent(item.id)}`}
        className={`cases-request${item.unread ? ' is-unread' : ''}`}
        data-id={item.id}
      >
        <div className="cases-request-head">
          <span className="cases-request-subject">{item.subject || t('(без темы)')}</span>
          {item.paired ? (
            <span className="badge badge-accent">{t('Ответ найден')}</span>
          ) : (
            <span className="badge">{t('Без найденного ответа')}</span>
          )}
        </div>
        <div className="cases-request-meta">
          {formatShortDate(item.received_at)} · {item.from_addr}
        </div>
        {item.preview ? <div className="cases-request-preview">{item.preview}</div> : null}
      </Link>
    </li>
  );
});

interface IncomingListProps {
  items: IncomingRequest[] | null;
  showMore: boolean;
  loadingMore: boolean;
  onShowMore: () => void;
}

export function IncomingList({ items, showMore, loadingMore, onShowMore }: IncomingListProps) {
  const { t } = useI18n();
  if (items === null) return <SkeletonBlocks count={3} height={70} />;
  if (items.length === 0) {
    return (
      <EmptyState
        icon="inbox"
        title="Обращений пока нет"
        text="Проверь адреса общих ящиков в настройках и синхронизацию почты."
      />
    );
  }
  return (
    <>
      <ul className="cases-list">
        {items.map((item) => (
          <RequestRow key={item.id} item={item} />
        ))}
      </ul>
      {showMore ? (
        <button
          type="button"
          className="btn btn-secondary cases-more"
          onClick={onShowMore}
          aria-busy={loadingMore}
        >
          {t('Показать ещё')}
        </button>
      ) : null}
    </>
  );
}

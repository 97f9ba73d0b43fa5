import { Link } from 'react-router-dom';
import type { SearchHit } from '@/api/resources/search';
import { formatShortDate } from '@/frame/format/dates';
import { useI18n } from '@/i18n/useI18n';
import { fragment, matchReasons } from './searchRules';

export interface SearchHitCardProps {
  hit: SearchHit;
  marked: boolean;
  canMark: boolean;
  onMark: () => void;
}

/** One found letter: its subject, where it came from, the matching fragment and why. */
export function SearchHitCard({ hit, marked, canMark, onMark }: SearchHitCardProps) {
  const { t } = useI18n();
  return (
    <article className="search-hit">
      <div className="search-hit-head">
        <Link className="search-hit-subject" to={`/mail/${encodeURIComponent(hit.email_id)}`}>
          {hit.subject || t('(без темы)')}
        </Link>
        {hit.date ? <span className="search-hit-date">{formatShortDate(hit.date)}</span> : null}
      </div>
      <div className="search-hit-from">
        {hit.direction === 'sent' ? t('Отправлено') : t('Получено')} ·{' '}
        {hit.sender || t('Отправитель неизвестен')}
      </div>
      <p className="search-hit-fragment">{fragment(hit.chunk_text)}</p>
      <div className="search-hit-foot">
        <span className="search-hit-reasons">
          {matchReasons(hit)
            .map((reason) => t(reason))
            .join(' · ')}
        </span>
        <button
          type="button"
          className={`btn ${marked ? 'btn-ghost' : 'btn-secondary'} search-hit-mark`}
          disabled={marked || !canMark}
          onClick={onMark}
        >
          {marked ? t('Отмечено') : t('Это нужное письмо')}
        </button>
      </div>
    </article>
  );
}

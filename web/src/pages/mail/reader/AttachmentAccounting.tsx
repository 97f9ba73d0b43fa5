import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import type { AttachmentSummaryItem } from '../mailTypes';
import './AttachmentAccounting.css';

const BY_STATUS: Record<string, string> = {
  error: 'Ошибка чтения',
  unsupported: 'Формат не читается',
  empty: 'Текст не извлечён',
};

function label(item: AttachmentSummaryItem): string {
  if (item.status === 'ok') return item.partial ? 'Прочитано частично' : 'Учтено';
  return BY_STATUS[item.status ?? ''] ?? 'Не прочитано';
}

/** How the attachments were taken into account by a summary. */
export function AttachmentAccounting({
  items,
  emailId,
}: {
  items: AttachmentSummaryItem[] | null | undefined;
  emailId: string;
}) {
  const { t } = useI18n();
  const list = items ?? [];
  if (list.length === 0) return null;
  const ok = list.filter((item) => item.status === 'ok').length;
  const incomplete = list.some((item) => item.status !== 'ok' || item.partial);
  return (
    <details className="accounting">
      <summary>
        {t('Вложения учтены:')} {ok}/{list.length}
        {incomplete ? t(' · Есть непрочитанные файлы') : ''}
      </summary>
      <ul>
        {list.map((item, index) => (
          <li key={index} className={`accounting-item is-${item.status ?? 'pending'}`}>
            <Link to={`/mail/${item.email_id ?? emailId}`}>
              {item.filename?.trim() || `${t('вложение')} ${(item.position ?? index) + 1}`}
            </Link>
            <span className="accounting-state">{t(label(item))}</span>
            {item.error ? <span className="accounting-error">{item.error}</span> : null}
          </li>
        ))}
      </ul>
    </details>
  );
}

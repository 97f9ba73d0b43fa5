import { Link } from 'react-router-dom';
import type { ContextItem, ContextKind } from '@/api/resources/context';
import { useI18n } from '@/i18n/useI18n';
import { ITEM_MAX_LENGTH } from './contextRules';

const COLUMNS: Record<ContextKind, { title: string; text: string; empty: string; label: string }> =
  {
    rule: {
      title: 'Правила и предпочтения',
      text: 'Постоянные ориентиры для ответов и решений',
      empty: 'Добавьте, например, как согласовывать сроки или кому передавать сложные вопросы.',
      label: 'Текст правила',
    },
    fact: {
      title: 'Текущие дела и договорённости',
      text: 'Факты с источником и сроком актуальности',
      empty:
        'Добавьте действующую договорённость и при необходимости укажите, до какой даты её учитывать.',
      label: 'Текст текущего факта',
    },
  };

export interface ItemColumnProps {
  kind: ContextKind;
  items: ContextItem[];
  onChange: (id: string, change: Partial<ContextItem>) => void;
  onRemove: (id: string) => void;
}

/** The rules or the facts of the list; every change stays in the page until it is saved. */
export function ItemColumn({ kind, items, onChange, onRemove }: ItemColumnProps) {
  const { t } = useI18n();
  const column = COLUMNS[kind];
  const own = items.filter((item) => item.kind === kind);
  return (
    <div className="ctx-card ctx-items" data-kind={kind}>
      <h3>{t(column.title)}</h3>
      <p className="ctx-note">{t(column.text)}</p>
      {own.length === 0 ? <p className="ctx-empty">{t(column.empty)}</p> : null}
      <ul className="ctx-item-list">
        {own.map((item) => (
          <li key={item.id} className="ctx-item">
            <textarea
              className="input"
              rows={3}
              maxLength={ITEM_MAX_LENGTH}
              aria-label={t(column.label)}
              value={item.text}
              onChange={(event) => onChange(item.id, { text: event.target.value })}
            />
            <div className="ctx-item-tools">
              <label className="ctx-check">
                <input
                  type="checkbox"
                  checked={item.enabled}
                  onChange={(event) => onChange(item.id, { enabled: event.target.checked })}
                />
                {t('Использовать')}
              </label>
              {kind === 'fact' ? (
                <label className="ctx-date">
                  {t('Актуально до')}
                  <input
                    type="date"
                    className="input"
                    value={item.valid_until ?? ''}
                    onChange={(event) =>
                      onChange(item.id, { valid_until: event.target.value || undefined })
                    }
                  />
                </label>
              ) : null}
              {item.source_email_id ? (
                <Link to={`/mail/${encodeURIComponent(item.source_email_id)}`}>
                  {t('Письмо-источник')}
                </Link>
              ) : null}
              <button type="button" className="btn btn-ghost" onClick={() => onRemove(item.id)}>
                {t('Удалить')}
              </button>
            </div>
          </li>
        ))}
      </ul>
    </div>
  );
}

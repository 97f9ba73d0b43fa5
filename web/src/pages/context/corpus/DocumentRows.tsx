import type { CorpusRow } from '@/api/resources/corpus';
import { CORPUS_PAGE_SIZE } from '@/api/resources/corpus';
import { useI18n } from '@/i18n/useI18n';
import { QUALIFICATION_LABELS } from './corpusLabels';
import { Pager } from '../Pager';
import type { CorpusState } from './useCorpus';

function rowLine(row: CorpusRow, t: (text: string) => string): string {
  const parts = [
    `${row.email_count} ${t('писем')}`,
    `${row.reply_count} ${t('моих ответов')}`,
    t(QUALIFICATION_LABELS[row.qualification ?? ''] ?? QUALIFICATION_LABELS.pending),
  ];
  if (row.reviewed) parts.push(t('Разбор подтверждён мной'));
  if (row.status === 'error') parts.push(t('Ошибка разбора MD'));
  if (row.excluded) parts.push(t('Исключено'));
  if (row.edited) parts.push(t('Есть мои правки'));
  if (row.attachments_unread > 0) {
    parts.push(`${t('Непрочитанных файлов')}: ${row.attachments_unread}`);
  }
  return parts.join(' · ');
}

export interface DocumentRowsProps {
  corpus: CorpusState;
  selectedId: string | null;
  editing: boolean;
  onOpen: (id: string) => void;
}

export function DocumentRows({ corpus, selectedId, editing, onOpen }: DocumentRowsProps) {
  const { t } = useI18n();
  const { rows, total, offset } = corpus;
  return (
    <>
      {rows.length === 0 ? (
        <p className="ctx-empty">
          {t('Документов пока нет. Запустите сборку или измените фильтр.')}
        </p>
      ) : (
        <ul className="ctx-rows">
          {rows.map((row) => (
            <li key={row.id}>
              <button
                type="button"
                className={[
                  'ctx-row',
                  row.id === selectedId ? 'is-open' : '',
                  row.excluded ? 'is-excluded' : '',
                ].join(' ')}
                aria-current={row.id === selectedId ? 'true' : undefined}
                disabled={editing}
                onClick={() => onOpen(row.id)}
              >
                <strong>{row.title}</strong>
                <span className="ctx-row-line">{rowLine(row, t)}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
      <Pager
        offset={offset}
        shown={rows.length}
        total={total}
        size={CORPUS_PAGE_SIZE}
        disabled={editing}
        onOffset={corpus.setOffset}
      />
    </>
  );
}

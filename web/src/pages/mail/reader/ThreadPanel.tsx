import { useCallback, useState } from 'react';
import { BusyIcon } from '@/frame/components/Spinner';
import { useI18n } from '@/i18n/useI18n';
import { summarizeThread, type SummaryAnswer } from '../mailApi';
import { fireAttachmentsRead } from '../mailEvents';
import type { Letter, ThreadItem } from '../mailTypes';
import { AttachmentAccounting } from './AttachmentAccounting';
import { ThreadEntry } from './ThreadEntry';
import { initiallyOpen, newestFirst } from './threadRules';
import './ThreadPanel.css';
import { errorMessage } from '@/lib/errorMessage';

export function ThreadPanel({ letter, thread }: { letter: Letter; thread: ThreadItem[] }) {
  const { t } = useI18n();
  const [open, setOpen] = useState(() => initiallyOpen(thread));
  const [summary, setSummary] = useState<SummaryAnswer | null>(null);
  const [working, setWorking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const allOpen = open.size === thread.length;

  const toggle = useCallback(
    (id: string) =>
      setOpen((was) => {
        const next = new Set(was);
        if (!next.delete(id)) next.add(id);
        return next;
      }),
    [],
  );

  const summarize = () => {
    setWorking(true);
    setError(null);
    summarizeThread(letter.id, summary !== null)
      .then((answer) => {
        setSummary(answer ?? { summary: null, attachments: null });
        fireAttachmentsRead();
      })
      .catch((failure: unknown) => setError(errorMessage(failure)))
      .finally(() => setWorking(false));
  };

  return (
    <section className="thread-panel">
      <div className="thread-panel-head">
        <h2 className="thread-panel-title">
          {t('Вся переписка')} · {thread.length}
        </h2>
        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => setOpen(allOpen ? new Set() : new Set(thread.map((item) => item.id)))}
        >
          {allOpen ? t('Свернуть все') : t('Развернуть все')}
        </button>
        <button type="button" className="btn btn-secondary" disabled={working} onClick={summarize}>
          <BusyIcon busy={working} name={'spark'} size={14} />
          {summary ? t('Заново') : t('Сводка ветки')}
        </button>
      </div>
      {working || summary || error ? (
        <div className="thread-summary">
          {error ? <span className="thread-summary-error">{error}</span> : null}
          {working ? <span className="muted">{t('Читаю переписку и вложения…')}</span> : null}
          {!working && summary?.summary ? (
            <p className="thread-summary-text">{summary.summary}</p>
          ) : null}
          {!working && summary ? (
            <AttachmentAccounting items={summary.attachments} emailId={letter.id} />
          ) : null}
        </div>
      ) : null}
      <div className="thread-list">
        {newestFirst(thread).map((item) => (
          <ThreadEntry
            key={item.id}
            item={item}
            current={letter}
            open={open.has(item.id)}
            onToggle={toggle}
          />
        ))}
      </div>
    </section>
  );
}

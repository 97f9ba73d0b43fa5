import { useState } from 'react';
import { Icon } from '@/frame/components/Icon';
import { BusyIcon } from '@/frame/components/Spinner';
import { useI18n } from '@/i18n/useI18n';
import { summarize } from '../mailApi';
import { fireAttachmentsRead } from '../mailEvents';
import type { AttachmentSummaryItem, Letter } from '../mailTypes';
import { AttachmentAccounting } from './AttachmentAccounting';
import './SummaryStrip.css';
import { errorMessage } from '@/lib/errorMessage';

export function SummaryStrip({ letter }: { letter: Letter }) {
  const { t } = useI18n();
  const [summary, setSummary] = useState(letter.summary);
  const [accounting, setAccounting] = useState<AttachmentSummaryItem[] | null | undefined>(
    letter.summary_attachments,
  );
  const [working, setWorking] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const has = !!summary?.trim();

  const run = () => {
    setWorking(true);
    setError(null);
    summarize(letter.id, has)
      .then((answer) => {
        setSummary(answer?.summary ?? null);
        setAccounting(answer?.attachments ?? null);
        fireAttachmentsRead();
      })
      .catch((failure: unknown) => setError(errorMessage(failure)))
      .finally(() => setWorking(false));
  };

  let text;
  if (error) text = <span className="summary-error">{error}</span>;
  else if (working)
    text = <span className="summary-placeholder">{t('Читаю письмо и вложения…')}</span>;
  else if (has) text = <span className="summary-text">{summary}</span>;
  else text = <span className="summary-placeholder">{t('Кратко о письме — одним нажатием.')}</span>;

  return (
    <div className="summary-strip">
      <div className="summary-row">
        <Icon name="spark" size={15} className="summary-icon" />
        <div className="summary-body">{text}</div>
        <button
          type="button"
          className={`btn btn-secondary summary-button${has ? ' btn-icon' : ''}`}
          title={t('Составить сводку')}
          aria-label={t('Составить сводку')}
          disabled={working}
          onClick={run}
        >
          <BusyIcon busy={working} name={has ? 'refresh' : 'spark'} size={14} />
          {has ? null : t('Кратко')}
        </button>
      </div>
      {has && !working ? <AttachmentAccounting items={accounting} emailId={letter.id} /> : null}
    </div>
  );
}

import { useEffect, useRef } from 'react';
import { documentMarkdownPath } from '@/api/resources/corpus';
import { Alert } from '@/frame/components/Alert';
import { formatFullDate } from '@/frame/format/dates';
import { useI18n } from '@/i18n/useI18n';
import { downloadFile } from '../download';
import { AttachmentList } from './AttachmentList';
import { QUALIFICATION_LABELS, REASON_LABELS } from './corpusLabels';
import { canConfirm, canRetry, reasonEntries } from './corpusRules';
import { InAppMarkdown } from './InAppMarkdown';
import { ObservationsEditor } from './ObservationsEditor';
import { SourceBlock } from './SourceBlock';
import type { CorpusState } from './useCorpus';
import type { CorpusDocumentState } from './useCorpusDocument';

export interface DocumentViewProps {
  corpus: CorpusState;
  open: CorpusDocumentState;
}

export function DocumentView({ corpus, open }: DocumentViewProps) {
  const { t } = useI18n();
  const { doc, editing } = open;
  const article = useRef<HTMLElement>(null);
  const shownId = doc?.id;
  // The document opens below the list: bring it into view once it has loaded.
  useEffect(() => {
    if (shownId) article.current?.scrollIntoView({ behavior: 'smooth', block: 'start' });
  }, [shownId]);
  if (open.selectedId === null) return null;
  if (doc === null) return <p className="ctx-note">{t('Загружаю документ…')}</p>;
  const busy = corpus.action !== null;
  const reasons = reasonEntries(doc.quality_report.reasons);
  const label = (code: string | null) =>
    t(QUALIFICATION_LABELS[code ?? ''] ?? QUALIFICATION_LABELS.pending);
  const downloadMarkdown = () =>
    corpus.run('download', () =>
      downloadFile(documentMarkdownPath(doc.id), `${doc.id}.md`, t('Не удалось скачать корпус')),
    );
  return (
    <article
      ref={article}
      className="ctx-card ctx-document"
      aria-labelledby="corpus-document-title"
    >
      <h3 id="corpus-document-title">{doc.title}</h3>
      <p className="ctx-note">
        {formatFullDate(doc.updated_at)} · {doc.model ?? '—'} · {t('Сохранено частей')}:{' '}
        {doc.parts_done}
      </p>
      <p className="ctx-note">
        {label(doc.qualification)} · {t('Пригодных ответов')}: {doc.quality_report.examples}
      </p>
      {reasons.length > 0 ? (
        <p className="ctx-note">
          {t('Причины пропусков')}:{' '}
          {reasons
            .map(([code, n]) => `${REASON_LABELS[code] ? t(REASON_LABELS[code]) : code}: ${n}`)
            .join(' · ')}
        </p>
      ) : null}
      {doc.error ? <Alert kind="error">{t(doc.error)}</Alert> : null}
      <div className="ctx-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={
            !canRetry(doc, { actionRunning: busy, editing, corpusJobRunning: corpus.jobActive })
          }
          onClick={() => void open.retry()}
        >
          {t('Повторить обработку')}
        </button>
        <button
          type="button"
          className="btn btn-secondary"
          disabled={editing}
          onClick={open.startEdit}
        >
          {t('Редактировать наблюдения')}
        </button>
        {canConfirm(doc) ? (
          <button
            type="button"
            className="btn btn-secondary"
            disabled={busy || editing}
            onClick={() => void open.change({ reviewed: !doc.reviewed })}
          >
            {doc.reviewed ? t('Снять подтверждение') : t('Подтвердить разбор')}
          </button>
        ) : null}
        <button
          type="button"
          className="btn btn-secondary"
          disabled={busy || editing}
          onClick={() => void open.change({ excluded: !doc.excluded })}
        >
          {doc.excluded ? t('Вернуть в корпус') : t('Исключить из корпуса')}
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          disabled={busy}
          onClick={() => void downloadMarkdown()}
        >
          {t('Скачать MD')}
        </button>
        <button type="button" className="btn btn-ghost" disabled={editing} onClick={open.reload}>
          {t('Обновить документ')}
        </button>
      </div>
      {editing ? (
        <ObservationsEditor open={open} saving={corpus.action === 'save'} />
      ) : (
        <InAppMarkdown>{doc.analysis}</InAppMarkdown>
      )}
      <AttachmentList attachments={doc.attachments} onError={corpus.notices.fail} />
      <SourceBlock key={doc.id} count={doc.email_count} markdown={doc.source_markdown} />
    </article>
  );
}

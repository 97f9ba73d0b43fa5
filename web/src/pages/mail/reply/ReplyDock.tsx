import { useCallback, useEffect, useMemo, useState } from 'react';
import { Alert } from '@/frame/components/Alert';
import { DictationButton } from '@/frame/components/DictationButton';
import { Icon } from '@/frame/components/Icon';
import { useConfirm } from '@/frame/components/useConfirm';
import { useI18n } from '@/i18n/useI18n';
import { DraftStatus } from '../compose/DraftStatus';
import { FilesField } from '../compose/FilesField';
import { limitProblem } from '../compose/fileRules';
import { replyForm } from '../compose/sendForm';
import { replyDraftId } from '../drafts/draftIds';
import { snapshotOf } from '../drafts/draftSnapshot';
import { emptyContent, type DraftContent } from '../drafts/draftTypes';
import { useAutosave } from '../drafts/useAutosave';
import { Editor } from '../editor/Editor';
import { isTyping } from '../list/useListKeys';
import { proofread, sendReply, type ProofreadAnswer } from '../mailApi';
import { fireMailFlags } from '../mailEvents';
import type { Letter, Triage as TriageData } from '../mailTypes';
import { Proofread } from './Proofread';
import { ReplyRecipients } from './ReplyRecipients';
import {
  offersReplyAll,
  prepareRequest,
  preparationDetails,
  replyRecipients,
  type PrepareTrigger,
} from './replyRules';
import { Triage } from './Triage';
import { usePrepare } from './usePrepare';
import { SendButton } from '../compose/SendButton';
import './ReplyDock.css';
import { errorMessage } from '@/lib/errorMessage';

const KEYS: Record<string, PrepareTrigger | 'manual'> = {
  r: 'manual',
  к: 'manual',
  a: 'ai',
  ф: 'ai',
  o: 'case',
  щ: 'case',
};

interface Sent {
  to: string[];
  learning: boolean;
  warning: string | null;
  clearError: string | null;
}

export function ReplyDock({
  scope,
  letter,
  startOpen,
}: {
  scope: string | null;
  letter: Letter;
  startOpen: boolean;
}) {
  const { t } = useI18n();
  const confirm = useConfirm();
  const blank = useCallback(
    (): DraftContent => ({
      ...emptyContent('reply'),
      emailId: letter.id,
      sourceSubject: letter.subject ?? '',
      toAll: offersReplyAll(letter),
      remember: true,
      mode: null,
      instruction: '',
      customRecipients: false,
    }),
    [letter],
  );
  const draft = useAutosave(scope, replyDraftId(letter.id), blank);
  const { content, files, update } = draft;
  const [open, setOpen] = useState(startOpen);
  const [expanded, setExpanded] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [triage, setTriage] = useState<TriageData | null>(letter.triage ?? null);
  const [proof, setProof] = useState<ProofreadAnswer | null>(null);
  const [checking, setChecking] = useState(false);
  const [sending, setSending] = useState(false);
  const [sent, setSent] = useState<Sent | null>(null);
  const preparing = usePrepare();
  const busy = preparing.busy || sending;

  const recipients = content.customRecipients
    ? { to: content.to, cc: content.cc }
    : replyRecipients(letter, !!content.toAll);
  const halfTyped =
    !!content.customRecipients && (content.toInput.trim() !== '' || content.ccInput.trim() !== '');
  const hasWork =
    content.body.trim() !== '' || files.length > 0 || (content.instruction ?? '').trim() !== '';
  const meta = content.meta ?? null;
  const details = useMemo(() => preparationDetails(meta), [meta]);

  const prepare = useCallback(
    async (trigger: PrepareTrigger) => {
      setOpen(true);
      setError(null);
      setNotice(null);
      const request = prepareRequest(trigger, content.instruction, letter);
      update({ mode: request.mode });
      const version = draft.textVersion();
      try {
        const answer = await preparing.run(letter.id, request.body);
        const text = (answer?.draft ?? '').trim();
        if (answer?.triage) setTriage(answer.triage as TriageData);
        if (!text) {
          setNotice('Модель вернула пустой ответ. Ваш текст сохранён; повторите генерацию.');
          return;
        }
        // Someone changed the text meanwhile (another window): keep theirs.
        if (draft.textVersion() !== version) return;
        const rest: Record<string, unknown> = { ...answer };
        delete rest.draft;
        delete rest.triage;
        update({
          body: answer.draft ?? '',
          bodyHtml: null,
          generated: answer.draft ?? '',
          meta: rest,
          mode: request.mode,
        });
        setProof(null);
      } catch (failure) {
        setError(errorMessage(failure));
      }
    },
    [content.instruction, letter, update, draft, preparing],
  );

  const start = useCallback(
    (what: PrepareTrigger | 'manual') => {
      if (what === 'manual') {
        setOpen(true);
        if (!content.mode) update({ mode: 'manual' });
      } else void prepare(what);
    },
    [prepare, update, content.mode],
  );

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.metaKey || event.ctrlKey || event.altKey || isTyping(event.target)) return;
      if (document.querySelector('[role="dialog"]')) return;
      if (event.key === 'Escape' && open && !busy) {
        setOpen(false);
        return;
      }
      const what = KEYS[event.key.toLowerCase()];
      if (!what || (what === 'case' && !letter.is_case_source) || busy) return;
      event.preventDefault();
      start(what);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open, busy, start, letter.is_case_source]);

  const runProofread = () => {
    setChecking(true);
    setError(null);
    proofread(content.body)
      .then(setProof)
      .catch((failure: unknown) => setError(errorMessage(failure)))
      .finally(() => setChecking(false));
  };

  const canSend =
    draft.ready &&
    !busy &&
    recipients.to.length > 0 &&
    content.body.trim() !== '' &&
    !halfTyped &&
    draft.missing.length === 0 &&
    !limitProblem(files);

  const send = async () => {
    const answer = await confirm({
      title: 'Отправить письмо?',
      text:
        `${[...recipients.to, ...recipients.cc].join(', ')}. ${t('Действие необратимо — письмо уйдёт сразу.')}` +
        (files.length > 0 ? ` ${t('Файлов:')} ${files.length}.` : ''),
      confirmLabel: 'Отправить',
    });
    if (answer !== 'yes') return;
    setSending(true);
    setError(null);
    const snapshot = snapshotOf(content, files);
    try {
      const result = await sendReply(
        letter.id,
        replyForm({
          ...recipients,
          body: content.body,
          bodyHtml: content.bodyHtml,
          generated: content.generated,
          remember: content.remember !== false,
          files,
        }),
      );
      const clearError = await draft.clearSent(snapshot);
      setSent({
        to: [...recipients.to, ...recipients.cc],
        learning: !!result?.learning,
        warning: result?.sent_warning ?? null,
        clearError,
      });
      setProof(null);
      fireMailFlags();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSending(false);
    }
  };

  if (sent)
    return (
      <div className="reply-dock is-sent">
        <Alert kind="success">
          <strong>{t('Письмо отправлено')}</strong> · {sent.to.join(', ')}
          {sent.learning ? (
            <div>{t('Из правки выводится правило — появится в настройках.')}</div>
          ) : null}
          {sent.warning ? <div>{sent.warning}</div> : null}
          {sent.clearError ? <div>{t(sent.clearError)}</div> : null}
        </Alert>
        <button type="button" className="btn btn-ghost" onClick={() => setSent(null)}>
          {t('Закрыть')}
        </button>
      </div>
    );

  if (!open)
    return (
      <div className="reply-dock is-closed">
        <button type="button" className="btn btn-primary" onClick={() => start('manual')}>
          <Icon name="reply" size={15} />
          {hasWork ? t('Продолжить черновик') : t('Просто ответить')}
          <kbd>R</kbd>
        </button>
        {letter.is_case_source ? (
          <button type="button" className="btn btn-secondary" onClick={() => start('case')}>
            {t('Ответ по обращению')}
            <kbd>O</kbd>
          </button>
        ) : null}
        <button type="button" className="btn btn-secondary" onClick={() => start('ai')}>
          <Icon name="spark" size={15} />
          {t('Ответ ИИ')}
          <kbd>A</kbd>
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => {
            setOpen(true);
            update({ instructionOpen: true });
          }}
        >
          {t('По инструкции')}
        </button>
      </div>
    );

  const instruction = content.instruction ?? '';
  const manual = content.mode === 'manual' || !content.mode;
  return (
    <div className={`reply-dock is-open${expanded ? ' is-expanded' : ''}`} data-reply-dock-open="">
      <header className="reply-head">
        <strong>{t('Ответ')}</strong>
        <span className="reply-subject">{letter.subject?.trim() || t('Без темы')}</span>
        <button type="button" className="btn btn-ghost" onClick={() => setExpanded(!expanded)}>
          {expanded ? t('Показать письмо') : t('Развернуть ответ')}
        </button>
        <button
          type="button"
          className="btn btn-ghost btn-icon"
          title={t('Свернуть (Esc)')}
          aria-label={t('Свернуть (Esc)')}
          disabled={busy}
          onClick={() => setOpen(false)}
        >
          <Icon name="close" size={15} />
        </button>
      </header>
      <ReplyRecipients
        letter={letter}
        content={content}
        recipients={recipients}
        disabled={busy || !draft.ready}
        update={update}
      />
      {halfTyped ? (
        <div className="reply-hint">
          {t('Нажмите Enter или выберите подсказку, чтобы добавить адресата.')}
        </div>
      ) : null}
      <div className="reply-line">
        {preparing.busy ? (
          <span className="reply-status">
            <Icon name="loader" size={13} className="spin" /> {t(preparing.status)}
          </span>
        ) : details.length > 0 ? (
          <details className="reply-details">
            <summary>{t('Как подготовлен ответ')}</summary>
            <span>{details.map((part) => `${t(part.text)}${part.value ?? ''}`).join(' · ')}</span>
          </details>
        ) : (
          <span className="muted">
            {manual && hasWork
              ? t('Свой ответ')
              : t('Опишите, что нужно ответить, или напишите текст сами.')}
          </span>
        )}
        {content.generated && !preparing.busy ? (
          <button
            type="button"
            className="btn btn-ghost"
            onClick={() => void prepare('regenerate')}
          >
            <Icon name="refresh" size={14} />
            {t('Сгенерировать ответ заново')}
          </button>
        ) : null}
      </div>
      {typeof meta?.adapter_notice === 'string' && meta.adapter_notice ? (
        <Alert kind="error">{meta.adapter_notice}</Alert>
      ) : null}
      <details
        className="reply-instruction"
        open={!!content.instructionOpen}
        onToggle={(event) => {
          const isOpen = (event.currentTarget as HTMLDetailsElement).open;
          if (isOpen !== !!content.instructionOpen) update({ instructionOpen: isOpen });
        }}
      >
        <summary>
          {t('Инструкция для ИИ')}
          {instruction.trim() ? t(' · добавлена') : ''}
        </summary>
        <textarea
          className="input reply-instruction-text"
          value={instruction}
          disabled={busy || !draft.ready}
          placeholder={t('Что ответить: согласиться и назначить среду, вежливо отказать…')}
          onChange={(event) => update({ instruction: event.target.value })}
          onKeyDown={(event) => {
            if (event.key === 'Enter' && (event.metaKey || event.ctrlKey)) {
              event.preventDefault();
              void prepare('instruction');
            }
          }}
        />
        <div className="reply-instruction-actions">
          <DictationButton
            disabled={busy}
            onText={(text) =>
              update({ instruction: instruction.trim() ? `${instruction}\n${text}` : text })
            }
          />
          <button
            type="button"
            className="btn btn-secondary"
            disabled={busy}
            onClick={() => void prepare('instruction')}
          >
            <Icon name="spark" size={14} />
            {content.body.trim() ? t('Обновить ответ') : t('Сформулировать')}
          </button>
        </div>
      </details>
      {triage && !manual ? <Triage triage={triage} /> : null}
      <Editor
        body={content.body}
        bodyHtml={content.bodyHtml}
        placeholder={preparing.busy ? 'Здесь появится подготовленный ответ' : 'Текст ответа'}
        disabled={busy || !draft.ready}
        autoFocus={startOpen}
        onChange={(value) => {
          setProof(null);
          update(value);
        }}
      />
      <FilesField files={files} disabled={busy || !draft.ready} onChange={draft.setFiles} />
      <DraftStatus draft={draft} compact />
      {notice ? <Alert kind="warning">{t(notice)}</Alert> : null}
      {error ? <Alert kind="error">{error}</Alert> : null}
      {proof ? (
        <Proofread
          result={proof}
          onApply={() => {
            update({ body: proof.corrected ?? content.body, bodyHtml: null });
            setProof(null);
          }}
        />
      ) : null}
      <div className="reply-actions">
        <button
          type="button"
          className="btn btn-secondary"
          disabled={busy || checking || content.body.trim() === ''}
          onClick={runProofread}
        >
          <Icon
            name={checking ? 'loader' : 'check'}
            size={14}
            className={checking ? 'spin' : undefined}
          />
          {t('Верификация')}
        </button>
        {content.generated ? (
          <label
            className="reply-remember"
            title={t('Из разницы с черновиком выводится правило для будущих ответов')}
          >
            <input
              type="checkbox"
              checked={content.remember !== false}
              onChange={(event) => update({ remember: event.target.checked })}
            />
            {t('Учесть мои правки')}
          </label>
        ) : null}
        <SendButton
          sending={sending}
          disabled={!canSend}
          onSend={() => void send()}
          className="reply-send"
        >
          {sending ? t('Отправляю…') : t('Отправить')}
        </SendButton>
      </div>
    </div>
  );
}

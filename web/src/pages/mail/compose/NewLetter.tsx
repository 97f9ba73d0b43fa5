import { useEffect, useMemo } from 'react';
import { Link, useLocation, useNavigate, useSearchParams } from 'react-router-dom';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import { newUuid } from '@/lib/ids';
import { snapshotOf } from '../drafts/draftSnapshot';
import { emptyContent } from '../drafts/draftTypes';
import { useAutosave } from '../drafts/useAutosave';
import { Editor } from '../editor/Editor';
import { composeLetter } from '../mailApi';
import { AddressField } from './AddressField';
import { DraftStatus } from './DraftStatus';
import { FilesField } from './FilesField';
import { limitProblem } from './fileRules';
import { composeForm } from './sendForm';
import { SendButton } from './SendButton';
import { useSendFlow } from './useSendFlow';
import './NewLetter.css';

const MAX_SUBJECT = 300;
const blank = () => ({ ...emptyContent('compose'), showCc: false });

interface ChatDraft {
  to?: string;
  subject?: string;
  body?: string;
  text?: string;
}

interface SentLetter {
  to: string[];
  subject: string;
  files: number;
}

export function NewLetter({ scope }: { scope: string | null }) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const location = useLocation();
  const [params] = useSearchParams();
  const queryId = params.get('draft');
  const id = useMemo(() => queryId || newUuid(), [queryId]);
  const draft = useAutosave(scope, id, blank);
  const { sending, error, sent, send: sendLetter, dismiss } = useSendFlow<SentLetter>(draft);
  const chatDraft = (location.state as { draft?: ChatDraft } | null)?.draft;

  // Reloading the page must reopen this very draft.
  useEffect(() => {
    if (!queryId) navigate(`/mail/new?draft=${id}`, { replace: true, state: location.state });
  }, [queryId, id, navigate, location.state]);

  const { ready, update } = draft;
  useEffect(() => {
    if (!ready || !chatDraft) return;
    const to = chatDraft.to?.includes('@')
      ? chatDraft.to.split(/[,;\s]+/).filter((a) => a.includes('@'))
      : [];
    update({
      ...(to.length > 0 ? { to: to.map((a) => a.toLowerCase()) } : {}),
      subject: (chatDraft.subject ?? '').slice(0, MAX_SUBJECT),
      body: chatDraft.body ?? chatDraft.text ?? '',
      bodyHtml: null,
    });
    navigate(`/mail/new?draft=${id}`, { replace: true, state: null });
  }, [ready, chatDraft, update, navigate, id]);

  const { content, files } = draft;
  const complete =
    content.to.length > 0 && content.subject.trim() !== '' && content.body.trim() !== '';
  const canSend =
    draft.ready && draft.missing.length === 0 && complete && !limitProblem(files) && !sending;

  const send = () => {
    const subject = content.subject.trim();
    void sendLetter({
      snapshot: snapshotOf(content, files),
      confirmation: {
        title: 'Отправить письмо?',
        text: `«${subject}» · ${[...content.to, ...content.cc].join(', ')} · ${t('Вложений:')} ${files.length}`,
        confirmLabel: 'Отправить',
      },
      deliver: () =>
        composeLetter(
          composeForm({
            to: content.to,
            cc: content.cc,
            subject,
            body: content.body,
            bodyHtml: content.bodyHtml,
            files,
          }),
        ),
      describe: () => ({ to: content.to, subject, files: files.length }),
    });
  };

  if (sent)
    return (
      <div className="compose">
        <div className="compose-sent">
          <div className="compose-sent-icon">
            <Icon name="check" size={22} />
          </div>
          <h2>{t('Письмо отправлено')}</h2>
          <dl>
            <dt>{t('Кому')}</dt>
            <dd>{sent.details.to.join(', ')}</dd>
            <dt>{t('Тема')}</dt>
            <dd>{sent.details.subject}</dd>
            <dt>{t('Вложений')}</dt>
            <dd>{sent.details.files}</dd>
          </dl>
          <p className="muted">{sent.warning ?? t('Копия сохранена в «Отправленных».')}</p>
          {sent.clearError ? <Alert kind="warning">{t(sent.clearError)}</Alert> : null}
          <div className="compose-sent-actions">
            <button
              type="button"
              className="btn btn-primary"
              onClick={() => {
                dismiss();
                navigate(`/mail/new?draft=${newUuid()}`, { replace: true });
              }}
            >
              {t('Написать ещё')}
            </button>
            <Link to="/mail" className="btn btn-secondary">
              {t('К списку писем')}
            </Link>
          </div>
        </div>
      </div>
    );

  return (
    <div className="compose">
      <header className="compose-head">
        <h1>{t('Новое письмо')}</h1>
        <Link to="/mail" className="btn btn-ghost">
          <Icon name="back" size={15} />
          {t('К списку')}
        </Link>
      </header>
      {!draft.ready ? <p className="muted">{t('Загружаю черновик…')}</p> : null}
      <DraftStatus draft={draft} />
      <div className="compose-card">
        <AddressField
          label="Кому"
          chips={content.to}
          input={content.toInput}
          autoFocus
          disabled={!draft.ready || sending}
          onChange={(to, toInput) => update({ to, toInput })}
          trailing={
            content.showCc ? null : (
              <button
                type="button"
                className="btn btn-ghost compose-cc-toggle"
                onClick={(event) => {
                  // The field focuses its input on any click inside it; this one opens the copy.
                  event.stopPropagation();
                  update({ showCc: true });
                }}
              >
                {t('Копия')}
              </button>
            )
          }
        />
        {content.showCc ? (
          <AddressField
            label="Копия"
            chips={content.cc}
            input={content.ccInput}
            disabled={!draft.ready || sending}
            onChange={(cc, ccInput) => update({ cc, ccInput })}
          />
        ) : null}
        <label className="compose-subject">
          <span className="address-label">{t('Тема')}</span>
          <input
            className="compose-subject-input"
            value={content.subject}
            maxLength={MAX_SUBJECT}
            placeholder={t('О чём письмо')}
            aria-label={t('Тема')}
            disabled={!draft.ready || sending}
            onChange={(event) => update({ subject: event.target.value })}
          />
        </label>
      </div>
      <Editor
        body={content.body}
        bodyHtml={content.bodyHtml}
        placeholder="Текст письма. Подпись добавится сама."
        disabled={!draft.ready || sending}
        onChange={(value) => update(value)}
      />
      <FilesField files={files} disabled={!draft.ready || sending} onChange={draft.setFiles} />
      {error ? <Alert kind="error">{error}</Alert> : null}
      <div className="compose-actions">
        <SendButton sending={sending} disabled={!canSend} onSend={send}>
          {sending ? t('Отправляю…') : t('Отправить')}
        </SendButton>
        {draft.ready && !complete ? (
          <span className="muted">{t('Нужны адресат, тема и текст')}</span>
        ) : null}
      </div>
    </div>
  );
}

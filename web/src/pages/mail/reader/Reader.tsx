import { useEffect, useRef, useState } from 'react';
import { Link, useNavigate, useSearchParams } from 'react-router-dom';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { Skeleton } from '@/frame/components/Skeleton';
import { useConfirm } from '@/frame/components/useConfirm';
import { formatFullDate } from '@/frame/format/dates';
import { useI18n } from '@/i18n/useI18n';
import { parsePerson } from '@/frame/format/avatar';
import { Avatar } from '../Avatar';
import { forwardDraftId } from '../drafts/draftIds';
import { storedRecord } from '../drafts/draftStore';
import { hasContent } from '../drafts/draftTypes';
import { ForwardPanel } from '../forward/ForwardPanel';
import { AttachmentsStrip } from '../letter/AttachmentsStrip';
import { LetterBody } from '../letter/LetterBody';
import { deleteLetter, setSeen } from '../mailApi';
import { fireMailFlags } from '../mailEvents';
import type { Letter } from '../mailTypes';
import { ReplyDock } from '../reply/ReplyDock';
import { SummaryStrip } from './SummaryStrip';
import { TasksTools } from './TasksTools';
import { ThreadPanel } from './ThreadPanel';
import { answered, latestInbound } from './threadRules';
import { useLetter } from './useLetter';
import './Reader.css';
import { errorMessage } from '@/lib/errorMessage';

const SEEN = '\\Seen';

function withSeen(letter: Letter, seen: boolean): Letter {
  const flags = (letter.flags ?? []).filter((flag) => flag !== SEEN);
  return { ...letter, flags: seen ? [...flags, SEEN] : flags, thread_unread: !seen };
}

export function Reader({ id, scope }: { id: string; scope: string | null }) {
  const { t } = useI18n();
  const navigate = useNavigate();
  const confirm = useConfirm();
  const [params] = useSearchParams();
  const { letter, error, thread, threadError, loading, retry, patchLetter } = useLetter(id);
  const [actionError, setActionError] = useState<string | null>(null);
  // null: as the address and the stored drafts say; true or false: as the user chose.
  const [forwardChoice, setForwardChoice] = useState<boolean | null>(null);
  const markedFor = useRef<string | null>(null);

  // Once per opened letter: an unread letter becomes read.
  useEffect(() => {
    if (!letter || markedFor.current === letter.id) return;
    markedFor.current = letter.id;
    if ((letter.flags ?? []).includes(SEEN)) return;
    setSeen(letter.id, true).then(
      () => {
        // Also when the change only waits in the offline queue: it shows at once.
        patchLetter((current) => withSeen(current, true));
        fireMailFlags();
      },
      (failure: unknown) => setActionError(errorMessage(failure)),
    );
  }, [letter, patchLetter]);

  const forwardWanted =
    params.get('forward') === '1' ||
    (scope !== null &&
      (() => {
        const draft = storedRecord(scope, forwardDraftId(id));
        return !!draft && !draft.deleted && hasContent(draft, draft.files?.length ?? 0);
      })());
  const showForward = forwardChoice ?? forwardWanted;

  if (loading)
    return (
      <div className="reader reader-loading" aria-busy="true">
        <Skeleton width="55%" height={22} />
        <Skeleton width="35%" />
        <Skeleton width="90%" height={160} />
      </div>
    );
  if (error || !letter)
    return (
      <div className="reader">
        <Alert kind="error">{error ?? t('Письмо не найдено')}</Alert>
      </div>
    );

  const seen = (letter.flags ?? []).includes(SEEN);
  const subject = letter.subject?.trim() || t('(без темы)');
  const isThread = thread.length >= 2;
  const sent = letter.direction === 'sent';

  const toggleSeen = () => {
    setActionError(null);
    patchLetter((current) => withSeen(current, !seen));
    setSeen(letter.id, !seen).then(fireMailFlags, (failure: unknown) => {
      patchLetter((current) => withSeen(current, seen));
      setActionError(errorMessage(failure));
    });
  };

  const remove = async () => {
    const answer = await confirm({
      title: 'Убрать письмо в корзину?',
      text: subject,
      confirmLabel: 'Удалить',
      danger: true,
    });
    if (answer !== 'yes') return;
    try {
      await deleteLetter(letter.id);
      fireMailFlags();
      navigate('/mail');
    } catch (failure) {
      setActionError(errorMessage(failure));
    }
  };

  const lastInbound = sent ? latestInbound(thread, letter.id) : null;

  return (
    <div className="reader">
      <div className="reader-back">
        <Link to="/mail" className="btn btn-ghost">
          <Icon name="back" size={15} />
          {t('К списку')}
        </Link>
      </div>
      <header className="reader-head">
        <h1 className="reader-subject">{subject}</h1>
        <div className="reader-actions">
          {answered(letter, thread) ? (
            <span className="badge badge-success">{t('Вы ответили')}</span>
          ) : null}
          <button
            type="button"
            className="btn btn-ghost"
            title={seen ? t('Вернуть письмо в непрочитанные') : t('Отметить прочитанным')}
            onClick={toggleSeen}
          >
            <Icon name="check" size={15} />
            {seen ? t('Непрочитанное') : t('Прочитано')}
          </button>
          <button
            type="button"
            className="btn btn-ghost"
            title={t('Переслать письмо')}
            aria-pressed={showForward}
            onClick={() => setForwardChoice(!showForward)}
          >
            <Icon name="send" size={15} />
            {t('Переслать')}
          </button>
          <button
            type="button"
            className="btn btn-ghost"
            title={t('Убрать письмо в корзину на сервере')}
            onClick={() => void remove()}
          >
            <Icon name="trash" size={15} />
            {t('Удалить')}
          </button>
        </div>
      </header>
      {actionError ? <Alert kind="error">{actionError}</Alert> : null}
      {!isThread ? (
        <div className="reader-meta">
          <Avatar
            {...(sent
              ? parsePerson(letter.to_addrs?.[0])
              : { name: letter.from_name, address: letter.from_addr })}
            size={38}
          />
          <div className="reader-meta-text">
            <div className="reader-from">
              {sent ? t('Я') : letter.from_name?.trim() || letter.from_addr || '—'}
              {!sent && letter.from_name && letter.from_addr ? (
                <span className="reader-address"> &lt;{letter.from_addr}&gt;</span>
              ) : null}
            </div>
            <div className="reader-to">
              {t('Кому:')} {(letter.to_addrs ?? []).join(', ') || '—'}
            </div>
          </div>
          <div className="reader-date">{formatFullDate(letter.received_at ?? letter.sent_at)}</div>
        </div>
      ) : null}
      {!isThread ? (
        <AttachmentsStrip emailId={letter.id} attachments={letter.attachment_meta} />
      ) : null}
      {showForward ? (
        <ForwardPanel
          scope={scope}
          letter={letter}
          onClose={() => {
            setForwardChoice(false);
            if (params.get('forward') === '1') navigate(`/mail/${letter.id}`, { replace: true });
          }}
        />
      ) : null}
      <div className="reader-body">
        {!isThread ? <SummaryStrip key={letter.id} letter={letter} /> : null}
        <TasksTools emailId={letter.id} subject={letter.subject} />
        {threadError ? (
          <Alert kind="error">
            {t('Не удалось загрузить переписку:')} {threadError}{' '}
            <button type="button" className="btn btn-ghost" onClick={retry}>
              {t('Повторить')}
            </button>
          </Alert>
        ) : null}
        {isThread ? (
          <ThreadPanel key={letter.id} letter={letter} thread={thread} />
        ) : (
          <LetterBody key={letter.id} letter={letter} />
        )}
      </div>
      {sent ? (
        <div className="reader-sent-bar">
          <span>{t('Это твоё отправленное письмо')}</span>
          {lastInbound ? (
            <Link className="btn btn-secondary" to={`/mail/${lastInbound.id}?reply=1`}>
              <Icon name="reply" size={14} />
              {t('Ответить на последнее входящее')}
            </Link>
          ) : null}
        </div>
      ) : (
        <ReplyDock
          key={letter.id}
          scope={scope}
          letter={letter}
          startOpen={params.get('reply') === '1'}
        />
      )}
    </div>
  );
}

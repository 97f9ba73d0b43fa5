import { useCallback, useEffect, useRef, useState } from 'react';
import { Link } from 'react-router-dom';
import { Alert } from '@/frame/components/Alert';
import { Icon } from '@/frame/components/Icon';
import { Skeleton } from '@/frame/components/Skeleton';
import { formatFullDate } from '@/frame/format/dates';
import { useI18n } from '@/i18n/useI18n';
import { Avatar } from '../Avatar';
import { AttachmentsStrip } from '../letter/AttachmentsStrip';
import { LetterBody } from '../letter/LetterBody';
import { fetchLetter, setSeen } from '../mailApi';
import { fireMailFlags } from '../mailEvents';
import type { Letter, ThreadItem } from '../mailTypes';
import { threadSender } from './threadRules';
import { useSeenWhenVisible } from './useSeenWhenVisible';
import './ThreadEntry.css';
import { errorMessage } from '@/lib/errorMessage';

export interface ThreadEntryProps {
  item: ThreadItem;
  current: Letter;
  open: boolean;
  onToggle: (id: string) => void;
}

export function ThreadEntry({ item, current, open, onToggle }: ThreadEntryProps) {
  const { t } = useI18n();
  const isCurrent = item.id === current.id;
  const [letter, setLetter] = useState<Letter | null>(isCurrent ? current : null);
  const [error, setError] = useState<string | null>(null);
  const [unread, setUnread] = useState(item.unread && item.direction === 'inbound');
  const box = useRef<HTMLElement>(null);

  useEffect(() => {
    if (!open || isCurrent || letter) return;
    let live = true;
    fetchLetter(item.id).then(
      (answer) => live && setLetter(answer),
      (failure: unknown) => live && setError(errorMessage(failure)),
    );
    return () => {
      live = false;
    };
  }, [open, isCurrent, letter, item.id]);

  const markSeen = useCallback(() => {
    setUnread(false);
    setSeen(item.id, true).then(fireMailFlags, () => setUnread(true));
  }, [item.id]);
  useSeenWhenVisible(box, unread && !isCurrent, markSeen);

  const sent = item.direction === 'sent';
  const shown = isCurrent ? current : letter;
  return (
    <article
      ref={box}
      className={`thread-entry${open ? ' is-open' : ''}${isCurrent ? ' is-current' : ''}`}
      data-id={item.id}
    >
      <button
        type="button"
        className="thread-entry-head"
        aria-expanded={open}
        onClick={() => onToggle(item.id)}
      >
        <Avatar
          name={sent ? null : item.from_name}
          address={sent ? null : item.from_addr}
          label={sent ? t('Я') : undefined}
          size={30}
        />
        <span className="thread-entry-sender">{t(threadSender(item))}</span>
        {unread ? <span className="thread-entry-dot" aria-label={t('непрочитано')} /> : null}
        {!open ? (
          <span className="thread-entry-preview">{item.preview}</span>
        ) : (
          <span className="thread-entry-spacer" />
        )}
        {item.attachments > 0 ? (
          <span className="thread-entry-files">
            <Icon name="clip" size={13} />
            {item.attachments}
          </span>
        ) : null}
        <span className="thread-entry-date">{formatFullDate(item.sent_at)}</span>
      </button>
      {open ? (
        <div className="thread-entry-body">
          <div className="thread-entry-recipients">
            {t('Кому:')} {(item.to_addrs ?? []).join(', ') || '—'}
            {(item.cc_addrs ?? []).length > 0
              ? ` · ${t('Копия')}: ${(item.cc_addrs ?? []).join(', ')}`
              : ''}
          </div>
          {item.deleted ? (
            <div className="thread-entry-deleted">
              {t('Письмо из архива: удалено из почтовой папки')}
            </div>
          ) : null}
          {error ? <Alert kind="error">{error}</Alert> : null}
          {!shown && !error ? (
            <div className="thread-entry-loading">
              <Skeleton width="80%" />
              <Skeleton width="60%" />
            </div>
          ) : null}
          {shown ? (
            <>
              <AttachmentsStrip emailId={shown.id} attachments={shown.attachment_meta} />
              <LetterBody letter={shown} />
              {!sent && !isCurrent ? (
                <Link
                  className="btn btn-secondary thread-entry-reply"
                  to={`/mail/${item.id}?reply=1`}
                >
                  <Icon name="reply" size={14} />
                  {t('Ответить на это письмо')}
                </Link>
              ) : null}
            </>
          ) : null}
        </div>
      ) : null}
    </article>
  );
}

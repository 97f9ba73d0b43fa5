import { memo, type MouseEvent } from 'react';
import { Icon } from '@/frame/components/Icon';
import { formatShortDate } from '@/frame/format/dates';
import { Avatar } from '../Avatar';
import type { MailItem } from '../mailTypes';
import { isUnread, kindBadge, senderColumn } from './rowRules';
import './MailRow.css';

// A list shows hundreds of rows, so each row takes what every row shares (the translation,
// the link target, navigation) from the list instead of reading the router and the language
// itself.
export interface MailRowProps {
  item: MailItem;
  active: boolean;
  /** Where the row links to, without the letter's id. */
  hrefBase: string;
  t: (text: string) => string;
  onOpen: (id: string) => void;
  onDelete: (item: MailItem) => void;
}

/** A click the page should handle itself; others (new tab, new window) go to the browser. */
function isPlainClick(event: MouseEvent): boolean {
  return (
    !event.defaultPrevented &&
    event.button === 0 &&
    !(event.metaKey || event.altKey || event.ctrlKey || event.shiftKey)
  );
}

function MailRowView({ item, active, hrefBase, t, onOpen, onDelete }: MailRowProps) {
  const unread = isUnread(item);
  const sender = senderColumn(item);
  const badge = kindBadge(item.kind);
  const size = item.thread_size ?? 0;
  return (
    <li
      className={`mail-row${unread ? ' is-unread' : ''}${active ? ' is-active' : ''}`}
      data-id={item.id}
    >
      <a
        href={`${hrefBase}/${item.id}`}
        className="mail-row-link"
        aria-current={active ? 'page' : undefined}
        onClick={(event) => {
          if (!isPlainClick(event)) return;
          event.preventDefault();
          onOpen(item.id);
        }}
      >
        <Avatar {...sender.avatar} />
        <div className="mail-row-top">
          <span className="mail-row-sender" title={sender.title}>
            {sender.arrow ? `→ ${sender.shown}` : sender.shown}
          </span>
          {sender.others.length > 0 ? (
            <span className="mail-row-others" title={sender.others.join(', ')}>
              {`+${sender.others.length}`}
            </span>
          ) : null}
          <span className="mail-row-date">{formatShortDate(item.received_at ?? item.sent_at)}</span>
        </div>
        <div className="mail-row-subject">
          {unread ? <span className="mail-row-tag">{t('непрочитано')}</span> : null}
          {size > 1 ? <span className="mail-row-count">{size}</span> : null}
          {item.answered ? (
            <span className="mail-row-answered" title={t('Вы ответили на это письмо')}>
              <Icon name="reply" size={13} />
            </span>
          ) : null}
          <span className="mail-row-subject-text">{item.subject?.trim() || t('(без темы)')}</span>
        </div>
        <div className="mail-row-bottom">
          <span className="mail-row-preview">{item.preview}</span>
          {badge ? (
            <span className={`badge mail-kind mail-kind-${item.kind}`}>{t(badge)}</span>
          ) : null}
          {unread ? <span className="mail-row-dot" aria-hidden="true" /> : null}
        </div>
      </a>
      <button
        type="button"
        className="btn btn-ghost btn-icon mail-row-trash"
        title={t('Убрать письмо в корзину на сервере')}
        aria-label={t('Убрать письмо в корзину на сервере')}
        onClick={() => onDelete(item)}
      />
    </li>
  );
}

export const MailRow = memo(MailRowView);

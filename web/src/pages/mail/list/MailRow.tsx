import { memo } from 'react';
import { Link } from 'react-router-dom';
import { Icon } from '../../../frame/components/Icon';
import { formatShortDate } from '../../../frame/format/dates';
import { useI18n } from '../../../i18n/useI18n';
import { Avatar } from '../Avatar';
import type { MailItem } from '../mailTypes';
import { isUnread, kindBadge, senderColumn } from './rowRules';
import './MailRow.css';

export interface MailRowProps {
  item: MailItem;
  active: boolean;
  onDelete: (item: MailItem) => void;
}

function MailRowView({ item, active, onDelete }: MailRowProps) {
  const { t } = useI18n();
  const unread = isUnread(item);
  const sender = senderColumn(item);
  const badge = kindBadge(item.kind);
  const size = item.thread_size ?? 0;
  return (
    <li
      className={`mail-row${unread ? ' is-unread' : ''}${active ? ' is-active' : ''}`}
      data-id={item.id}
    >
      <Link
        to={`/mail/${item.id}`}
        className="mail-row-link"
        aria-current={active ? 'page' : undefined}
      >
        <Avatar person={sender.avatar} />
        <div className="mail-row-main">
          <div className="mail-row-top">
            <span className="mail-row-sender" title={sender.title}>
              {sender.arrow ? '→ ' : ''}
              {sender.shown}
            </span>
            {sender.others.length > 0 ? (
              <span className="mail-row-others" title={sender.others.join(', ')}>
                +{sender.others.length}
              </span>
            ) : null}
            <span className="mail-row-date">
              {formatShortDate(item.received_at ?? item.sent_at)}
            </span>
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
        </div>
      </Link>
      <button
        type="button"
        className="btn btn-ghost btn-icon mail-row-trash"
        title={t('Убрать письмо в корзину на сервере')}
        aria-label={t('Убрать письмо в корзину на сервере')}
        onClick={() => onDelete(item)}
      >
        <Icon name="trash" size={15} />
      </button>
    </li>
  );
}

export const MailRow = memo(MailRowView);

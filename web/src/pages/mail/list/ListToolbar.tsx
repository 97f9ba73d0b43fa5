import { useEffect, useState } from 'react';
import { Link } from 'react-router-dom';
import { Icon } from '@/frame/components/Icon';
import { Spinner } from '@/frame/components/Spinner';
import { JobProgress } from '@/frame/components/JobProgress';
import { useI18n } from '@/i18n/useI18n';
import type { Sync } from './useSync';
import type { Filters, KindFilter, Side } from './listQuery';
import './ListToolbar.css';
import { Alert } from '@/frame/components/Alert';

const SEARCH_WAIT_MS = 260;

const KINDS: [KindFilter, string][] = [
  ['personal', 'Переписка'],
  ['noise', 'Шум'],
  ['all', 'Всё'],
];
const SIDES: [Side, string][] = [
  ['inbound', 'Входящие'],
  ['sent', 'Отправленные'],
  ['all', 'Все'],
];

export interface ListToolbarProps {
  filters: Filters;
  onFilters: (patch: Partial<Filters>) => void;
  folders: string[];
  shown: number;
  unread: number;
  draftCount: number;
  sync: Sync;
  onReadAll: () => void;
}

function Tabs<T extends string>(props: {
  label: string;
  value: T;
  options: [T, string][];
  onChange: (value: T) => void;
}) {
  const { t } = useI18n();
  return (
    <div className="mail-tabs" role="tablist" aria-label={t(props.label)}>
      {props.options.map(([value, label]) => (
        <button
          key={value}
          type="button"
          role="tab"
          aria-selected={props.value === value}
          className={`mail-tab${props.value === value ? ' is-active' : ''}`}
          onClick={() => props.onChange(value)}
        >
          {t(label)}
        </button>
      ))}
    </div>
  );
}

export function ListToolbar(props: ListToolbarProps) {
  const { filters, onFilters, sync, unread } = props;
  const { t } = useI18n();
  const [search, setSearch] = useState(filters.q);

  useEffect(() => {
    if (search === filters.q) return;
    const timer = setTimeout(() => onFilters({ q: search }), SEARCH_WAIT_MS);
    return () => clearTimeout(timer);
  }, [search, filters.q, onFilters]);

  const readAllTitle =
    unread > 0
      ? `${t('Прочитать все письма в этом фильтре')} (${unread})`
      : t('Непрочитанных в этом фильтре нет');

  return (
    <div className="mail-toolbar">
      <div className="mail-toolbar-row">
        <Link to="/mail/new" className="btn btn-primary mail-write">
          <Icon name="edit" size={15} />
          {t('Написать письмо')}
        </Link>
        <Link to="/mail/drafts" className="btn btn-secondary mail-drafts-link">
          {t('Черновики')} · {props.draftCount}
        </Link>
      </div>
      <label className="mail-search">
        <Icon name="search" size={15} />
        <input
          className="mail-search-input"
          type="search"
          value={search}
          placeholder={t('Поиск по письмам')}
          aria-label={t('Поиск по письмам')}
          onChange={(event) => setSearch(event.target.value)}
        />
      </label>
      <div className="mail-toolbar-row">
        <Tabs
          label="Вид писем"
          value={filters.kind}
          options={KINDS}
          onChange={(kind) => onFilters({ kind })}
        />
        <div className="mail-toolbar-actions">
          <button
            type="button"
            className="btn btn-ghost btn-icon"
            title={readAllTitle}
            aria-label={readAllTitle}
            disabled={unread === 0}
            onClick={props.onReadAll}
          >
            <Icon name="check" size={16} />
          </button>
          <button
            type="button"
            className="btn btn-ghost btn-icon"
            title={sync.syncing ? t('Синхронизация идёт') : t('Синхронизировать почту')}
            aria-label={sync.syncing ? t('Синхронизация идёт') : t('Синхронизировать почту')}
            disabled={sync.syncing}
            onClick={sync.start}
          >
            {sync.syncing ? (
              <Spinner name="refresh" size={16} />
            ) : (
              <Icon name="refresh" size={16} />
            )}
          </button>
        </div>
      </div>
      <div className="mail-toolbar-row">
        <Tabs
          label="Направление"
          value={filters.side}
          options={SIDES}
          onChange={(side) => onFilters({ side })}
        />
        {unread > 0 || filters.unread ? (
          <button
            type="button"
            className={`mail-unread-toggle${filters.unread ? ' is-on' : ''}`}
            aria-pressed={filters.unread}
            title={filters.unread ? t('Показать все письма') : t('Показать только непрочитанные')}
            onClick={() => onFilters({ unread: !filters.unread })}
          >
            {t('Непрочитанные')}
            <span className="mail-unread-count">{unread}</span>
          </button>
        ) : null}
      </div>
      {props.folders.length > 2 ? (
        <div className="mail-toolbar-row">
          <select
            className="input mail-folder"
            value={filters.folder ?? ''}
            aria-label={t('Папка')}
            onChange={(event) => onFilters({ folder: event.target.value || null })}
          >
            <option value="">{t('Все папки')}</option>
            {props.folders.map((folder) => (
              <option key={folder} value={folder}>
                {folder}
              </option>
            ))}
          </select>
          <span className="mail-shown">{props.shown}</span>
        </div>
      ) : null}
      {sync.syncing && sync.job ? (
        <div className="mail-sync">
          <JobProgress job={sync.job} />
          {sync.job.message ? <div className="mail-sync-message">{sync.job.message}</div> : null}
        </div>
      ) : null}
      {sync.error ? <Alert className="mail-sync-error">{sync.error}</Alert> : null}
    </div>
  );
}

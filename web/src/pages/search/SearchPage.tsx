import { useState } from 'react';
import { PageHeader } from '@/frame/components/PageHeader';
import { Conversation } from '@/frame/conversation/Conversation';
import { useI18n } from '@/i18n/useI18n';
import { FilterSearch, type FilterState } from './FilterSearch';
import { EMPTY_FIELDS } from './searchRules';
import './SearchPage.css';

type Tab = 'assistant' | 'results';

export default function SearchPage() {
  const { t } = useI18n();
  const [tab, setTab] = useState<Tab>('assistant');
  // Kept here so that switching tabs keeps the form and its results.
  const [filter, setFilter] = useState<FilterState>({
    fields: EMPTY_FIELDS,
    hits: null,
    last: null,
    marked: [],
  });

  const tabButton = (value: Tab, label: string) => (
    <button
      type="button"
      role="tab"
      aria-selected={tab === value}
      className={`search-tab${tab === value ? ' is-active' : ''}`}
      onClick={() => setTab(value)}
    >
      {t(label)}
    </button>
  );

  return (
    <div className={`search-page is-${tab}`}>
      <PageHeader
        title={t('Поиск по почте')}
        subtitle={
          tab === 'assistant'
            ? t('Спросите о переписке своими словами')
            : t('По содержимому, теме, отправителю и дате')
        }
      />
      <div className="search-tabs" role="tablist">
        {tabButton('assistant', 'ИИ-поиск')}
        {tabButton('results', 'Поиск с фильтрами')}
      </div>
      <div className="search-assistant" hidden={tab !== 'assistant'}>
        <Conversation
          mode="email_rag"
          newLabel="Новый запрос"
          placeholder="О чём договорились с… / когда прислали…"
          emptyIcon="search"
          emptyTitle="Спроси про свою почту"
          emptyText="Ассистент найдёт подходящие письма и ответит по ним, показав источники."
        />
      </div>
      {tab === 'results' ? <FilterSearch state={filter} onChange={setFilter} /> : null}
    </div>
  );
}

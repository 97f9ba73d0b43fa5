import { useEffect, useState, type FormEvent } from 'react';
import { Link } from 'react-router-dom';
import {
  evaluationCount,
  markRelevant,
  searchMail,
  type SearchHit,
  type SearchQuery,
} from '@/api/resources/search';
import { Alert } from '@/frame/components/Alert';
import { errorMessage } from '@/lib/errorMessage';
import { useI18n } from '@/i18n/useI18n';
import { SearchHitCard } from './SearchHitCard';
import { canSearch, searchQuery, type SearchFields } from './searchRules';

// The error's text form, as the page has always shown it: "Error: <message>".
const errorText = (failure: unknown) => `Error: ${errorMessage(failure)}`;

export interface FilterState {
  fields: SearchFields;
  hits: SearchHit[] | null;
  last: SearchQuery | null;
  marked: string[];
}

export interface FilterSearchProps {
  state: FilterState;
  onChange: (update: (state: FilterState) => FilterState) => void;
}

/** The search with filters: the form, the explained hits and the relevance marks. */
export function FilterSearch({ state, onChange }: FilterSearchProps) {
  const { t } = useI18n();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [marks, setMarks] = useState<number | null>(null);
  const { fields, hits, last, marked } = state;

  useEffect(() => {
    evaluationCount().then(setMarks, () => {});
  }, []);

  const setField = (key: keyof SearchFields, value: string) =>
    onChange((current) => ({ ...current, fields: { ...current.fields, [key]: value } }));

  const field = (
    key: keyof SearchFields,
    label: string,
    { placeholder, type = 'text' }: { placeholder?: string; type?: string },
  ) => (
    <label className={`field${key === 'query' ? ' search-field-query' : ''}`}>
      <span className="field-label">{t(label)}</span>
      <input
        className="input"
        type={type}
        value={fields[key]}
        placeholder={placeholder ? t(placeholder) : undefined}
        onChange={(event) => setField(key, event.target.value)}
      />
    </label>
  );

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSearch(fields) || busy) return;
    const query = searchQuery(fields);
    setBusy(true);
    setError(null);
    onChange((current) => ({ ...current, marked: [] }));
    try {
      const found = await searchMail(query);
      onChange((current) => ({ ...current, hits: found, last: query, marked: [] }));
    } catch (failure) {
      setError(errorText(failure));
    } finally {
      setBusy(false);
    }
  };

  const mark = async (emailId: string) => {
    if (!last) return;
    try {
      const count = await markRelevant(last, emailId);
      setMarks(count);
      onChange((current) =>
        current.marked.includes(emailId)
          ? current
          : { ...current, marked: [...current.marked, emailId] },
      );
    } catch (failure) {
      setError(errorText(failure));
    }
  };

  return (
    <div className="filter-search">
      <form className="search-form" onSubmit={(event) => void submit(event)}>
        {field('query', 'Что найти', { placeholder: 'Тема, фамилия или фраза из письма' })}
        {field('sender', 'От кого', { placeholder: 'Имя или адрес' })}
        {field('recipient', 'Кому', { placeholder: 'Имя или адрес' })}
        <label className="field">
          <span className="field-label">{t('Направление')}</span>
          <select
            className="input"
            value={fields.direction}
            onChange={(event) => setField('direction', event.target.value)}
          >
            <option value="">{t('Все')}</option>
            <option value="inbound">{t('Входящие')}</option>
            <option value="sent">{t('Отправленные')}</option>
          </select>
        </label>
        {field('dateFrom', 'С даты', { type: 'date' })}
        {field('dateTo', 'По дату', { type: 'date' })}
        <div className="search-form-actions">
          <button type="submit" className="btn btn-primary" disabled={busy || !canSearch(fields)}>
            {busy ? t('Ищу…') : t('Найти письма')}
          </button>
          <Link className="search-index-link" to="/jobs">
            {t('Состояние индекса')}
          </Link>
        </div>
      </form>
      {error ? <Alert>{error}</Alert> : null}
      {hits ? (
        <section className="search-results" aria-live="polite">
          <h2 className="search-results-head">
            {hits.length > 0 ? `${t('Найдено: ')}${hits.length}` : t('Совпадений не нашлось')}
          </h2>
          {hits.map((hit) => (
            <SearchHitCard
              key={hit.email_id}
              hit={hit}
              marked={marked.includes(hit.email_id)}
              canMark={last !== null}
              onMark={() => void mark(hit.email_id)}
            />
          ))}
          <p className="search-marks">
            {t('Отмеченных примеров для проверки качества поиска: ')}
            {marks ?? 0}
            {t('. Цель — 30–50 разных запросов.')}
          </p>
        </section>
      ) : null}
    </div>
  );
}

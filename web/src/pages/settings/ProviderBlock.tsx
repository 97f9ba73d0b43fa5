import { useState, type FormEvent } from 'react';
import { Icon } from '@/frame/components/Icon';
import { BusyIcon } from '@/frame/components/Spinner';
import { useI18n } from '../../i18n/useI18n';
import type { CatalogModel, Provider } from '@/api/resources/settings';
import { priceText, searchCatalog } from './externalModels';
import { BusyLabel } from './SettingsCard';

const DESCRIPTIONS: Record<string, string> = {
  polza:
    'Оплата в рублях и российские документы. Удобно, если нужен доступ к разным моделям без зарубежной карты.',
  openrouter:
    'Большой международный каталог, автоматический выбор доступного провайдера и оплата в долларах.',
};

export interface ProviderBlockProps {
  provider: Provider;
  selected: string[];
  catalog: CatalogModel[] | 'loading' | undefined;
  full: boolean;
  saving: boolean;
  onSelect: (models: string[]) => void;
  onSave: (key: string | null) => Promise<boolean>;
  onRemoveKey: () => Promise<boolean>;
}

export function ProviderBlock({
  provider,
  selected,
  catalog,
  full,
  saving,
  onSelect,
  onSave,
  onRemoveKey,
}: ProviderBlockProps) {
  const { t, locale } = useI18n();
  const [key, setKey] = useState('');
  const [query, setQuery] = useState('');
  const models = Array.isArray(catalog) ? catalog : [];
  const found = searchCatalog(models, selected, query);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (await onSave(key.trim() === '' ? null : key.trim())) setKey('');
  };

  return (
    <div className="settings-provider">
      <div className="settings-provider-head">
        <h3>{provider.title}</h3>
        <span className={`badge ${provider.has_key ? 'badge-success' : 'badge-warning'}`}>
          {t(provider.has_key ? 'Ключ добавлен' : 'Нужен API-ключ')}
        </span>
      </div>
      {DESCRIPTIONS[provider.provider] ? (
        <p className="settings-hint">{t(DESCRIPTIONS[provider.provider])}</p>
      ) : null}
      <form className="settings-inline-form" onSubmit={(event) => void submit(event)}>
        <input
          className="input"
          type="password"
          autoComplete="off"
          aria-label={`${provider.title}: API key`}
          placeholder={provider.has_key ? t('Новый ключ (необязательно)') : 'API key'}
          value={key}
          onChange={(event) => setKey(event.target.value)}
        />
        <button type="submit" className="btn btn-primary" disabled={saving}>
          <BusyLabel running={saving} idle="Сохранить" />
        </button>
        {provider.has_key ? (
          <button
            type="button"
            className="btn btn-ghost"
            disabled={saving}
            onClick={() => void onRemoveKey()}
          >
            {t('Удалить ключ')}
          </button>
        ) : null}
      </form>
      {selected.length > 0 ? (
        <ul className="settings-model-list">
          {selected.map((id) => {
            const model = models.find((m) => m.model_id === id);
            return (
              <li key={id} className="settings-model is-selected">
                <div>
                  <div className="settings-model-name">{model?.display_name ?? id}</div>
                  <div className="settings-hint">
                    {model ? priceText(model.pricing, t, locale) : null}
                    {model ? ' · ' : null}
                    {model?.purpose || t('Выбранная модель будет доступна в обычном чате.')}
                  </div>
                </div>
                <button
                  type="button"
                  className="btn btn-ghost btn-icon"
                  aria-label={`${t('Убрать модель')}: ${model?.display_name ?? id}`}
                  title={t('Убрать модель')}
                  onClick={() => onSelect(selected.filter((other) => other !== id))}
                >
                  <Icon name="close" size={16} />
                </button>
              </li>
            );
          })}
        </ul>
      ) : null}
      {provider.has_key ? (
        <div className="settings-catalog">
          <div className="settings-search">
            <BusyIcon busy={catalog === 'loading'} name="search" size={16} />
            <input
              className="input"
              type="search"
              aria-label={`${provider.title}: ${t('Найти модель по названию или задаче')}`}
              placeholder={t('Найти модель по названию или задаче')}
              value={query}
              onChange={(event) => setQuery(event.target.value)}
            />
          </div>
          {catalog === 'loading' ? null : found.length === 0 ? (
            <p className="muted">{t('Ничего не найдено')}</p>
          ) : (
            <ul className="settings-model-list">
              {found.map((model) => (
                <li key={model.model_id}>
                  <button
                    type="button"
                    className="settings-model"
                    disabled={full}
                    onClick={() => onSelect([...selected, model.model_id])}
                  >
                    <span className="settings-model-name">
                      <Icon name="plus" size={14} /> {model.display_name}
                    </span>
                    <span className="settings-hint">
                      {priceText(model.pricing, t, locale)}
                      {model.purpose ? ` · ${model.purpose}` : ''}
                    </span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </div>
      ) : (
        <p className="settings-hint">
          {t('Сохраните ключ — после этого появится каталог моделей с актуальными ценами.')}
        </p>
      )}
    </div>
  );
}

import { useState, type FormEvent } from 'react';
import { Alert } from '@/frame/components/Alert';
import { useI18n } from '../../i18n/useI18n';
import { NumberField } from './NumberField';
import { BusyLabel, SettingsCard } from './SettingsCard';
import type { AppSettings as Settings } from '@/api/resources/settings';

const MODEL_FIELDS: { key: string; label: string; hint: string }[] = [
  { key: 'ollama.chat_model', label: 'Чат', hint: 'Отвечает в разделе «Чат»' },
  { key: 'ollama.draft_model', label: 'Черновики писем', hint: 'Нужна модель поумнее' },
  {
    key: 'ollama.categorize_model',
    label: 'Категоризация',
    hint: 'Работает часто — лучше быстрая',
  },
  { key: 'ollama.embed_model', label: 'Эмбеддинги', hint: 'Для поиска по письмам' },
  { key: 'ollama.rerank_model', label: 'Переранжирование', hint: 'Отбирает лучшее из найденного' },
  {
    key: 'ollama.summary_model',
    label: 'Саммери',
    hint: 'Кратко о письме и ветке — лучше быстрая',
  },
];

/** The select's options: the model names, with a current value the list lacks offered first. */
export function modelOptions(models: readonly string[], current: unknown): string[] {
  const value = typeof current === 'string' ? current : '';
  return value && !models.includes(value) ? [value, ...models] : [...models];
}

export interface ModelsCardProps {
  working: Settings;
  saved: Settings;
  models: string[];
  modelsError: string | null;
  busy: boolean;
  saving: boolean;
  onEdit: (key: string, value: unknown) => void;
  onSave: () => void;
}

function Check({
  label,
  hint,
  checked,
  onChange,
}: {
  label: string;
  hint?: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}) {
  const { t } = useI18n();
  return (
    <label className="settings-check">
      <input
        type="checkbox"
        checked={checked}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span>
        {t(label)}
        {hint ? <span className="settings-hint"> · {t(hint)}</span> : null}
      </span>
    </label>
  );
}

export function ModelsCard({
  working,
  saved,
  models,
  modelsError,
  busy,
  saving,
  onEdit,
  onSave,
}: ModelsCardProps) {
  const { t } = useI18n();
  // Typed texts of the number fields: a value that breaks a limit stays visible, unsaved.
  const [typed, setTyped] = useState<Record<string, string>>({});

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSave();
  };

  const number = (key: string, label: string, hint: string) => (
    <NumberField
      key={key}
      name={key}
      label={label}
      hint={hint}
      value={working[key]}
      typed={typed[key]}
      onType={(raw, parsed) => {
        setTyped((current) => ({ ...current, [key]: raw }));
        if (parsed !== null) onEdit(key, parsed);
      }}
    />
  );

  return (
    <SettingsCard title="Модели и синхронизация" subtitle="Модели берутся из локальной Ollama">
      <form className="settings-form" onSubmit={submit}>
        {modelsError ? (
          <Alert kind="error">
            {t('Ollama недоступна: ')}
            {t(modelsError)}
          </Alert>
        ) : null}
        <div className="settings-grid">
          {MODEL_FIELDS.map(({ key, label, hint }) => (
            <label className="field" key={key}>
              <span className="field-label">
                {t(label)} <span className="settings-hint">· {t(hint)}</span>
              </span>
              <select
                className="input"
                name={key}
                value={typeof working[key] === 'string' ? working[key] : ''}
                onChange={(event) => onEdit(key, event.target.value)}
              >
                {modelOptions(models, working[key]).map((name) => (
                  <option key={name} value={name}>
                    {name}
                  </option>
                ))}
              </select>
              {key === 'ollama.embed_model' &&
              JSON.stringify(working[key]) !== JSON.stringify(saved[key]) ? (
                <span className="settings-warning">
                  {t(
                    'После смены весь архив придётся переиндексировать заново — это часы. Пока индекс не перестроен, поиск по переписке будет находить не то.',
                  )}
                </span>
              ) : null}
            </label>
          ))}
        </div>
        <div className="settings-checks">
          <Check
            label="Автоматически проверять почту"
            checked={working['sync.enabled'] === true}
            onChange={(checked) => onEdit('sync.enabled', checked)}
          />
        </div>
        <div className="settings-grid">
          {working['sync.enabled'] === true
            ? number('sync.interval_seconds', 'Интервал проверки, секунд', '')
            : null}
          {number(
            'style.rebuild_every_sent',
            'Пересобирать профиль стиля',
            'каждые N отправленных, 0 — вручную',
          )}
          {number(
            'rag.sent_boost',
            'Вес исходящих в поиске',
            '1 — наравне, 1.5 — твои письма выше',
          )}
          {number(
            'style.sample_size',
            'Писем для анализа стиля',
            'свежих; 0 — вся почта, но это часы работы',
          )}
          {number(
            'rag.candidates',
            'Кандидатов при поиске',
            'сколько фрагментов отбирается до переранжирования',
          )}
          {number('rag.top_k', 'Писем в контексте ответа', 'больше — полнее, но медленнее')}
        </div>
        <div className="settings-checks">
          <Check
            label="Индексировать только живую переписку"
            hint="рассылки, роботы и календарь не попадут в поиск"
            checked={working['index.only_personal'] === true}
            onChange={(checked) => onEdit('index.only_personal', checked)}
          />
          <Check
            label="Показывать проверку орфографии и пунктуации в черновиках"
            checked={working['draft.proofread'] === true}
            onChange={(checked) => onEdit('draft.proofread', checked)}
          />
          <Check
            label="Переранжировать найденное моделью"
            hint="точнее, но ответ начинается позже"
            checked={working['rag.rerank'] === true}
            onChange={(checked) => onEdit('rag.rerank', checked)}
          />
        </div>
        <div className="settings-actions">
          <button type="submit" className="btn btn-primary" disabled={busy}>
            <BusyLabel running={saving} idle="Сохранить" />
          </button>
        </div>
      </form>
    </SettingsCard>
  );
}

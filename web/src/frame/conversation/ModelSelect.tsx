import type { Model } from '@/api/resources/models';
import { useI18n } from '@/i18n/useI18n';
import { modelGroups } from './models';

export interface ModelSelectProps {
  models: Model[];
  mode: string;
  value: string | null;
  disabled: boolean;
  onChange: (model: string) => void;
}

/** The session's model, grouped by provider. */
export function ModelSelect({ models, mode, value, disabled, onChange }: ModelSelectProps) {
  const { t } = useI18n();
  const groups = modelGroups(models, mode, value);
  return (
    <select
      className="input model-select"
      title={t('Модель')}
      aria-label={t('Модель')}
      value={value ?? ''}
      disabled={disabled}
      onChange={(event) => onChange(event.target.value)}
    >
      {value ? null : <option value="">—</option>}
      {groups.map((group) => (
        <optgroup key={group.provider} label={group.label}>
          {group.models.map((model) => (
            <option key={model.name} value={model.name}>
              {model.display_name}
            </option>
          ))}
        </optgroup>
      ))}
    </select>
  );
}

import { useEffect, useRef } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { limitProblem, NUMBER_LIMITS, type LimitProblem } from './numberFields';

export interface NumberFieldProps {
  name: string;
  label: string;
  hint: string;
  value: unknown;
  /** What the user typed last, when it differs from the value (for instance out of range). */
  typed: string | undefined;
  onType: (raw: string, parsed: number | null) => void;
}

function problemText(problem: LimitProblem, t: (text: string) => string): string {
  switch (problem.kind) {
    case 'empty':
      return t('Введите число');
    case 'min':
      return `${t('Не меньше')} ${problem.min}`;
    case 'max':
      return `${t('Не больше')} ${problem.max}`;
    case 'step':
      return `${t('Шаг')} ${problem.step}`;
  }
}

/** A number field with its limits; the form refuses to save while the value breaks them. */
export function NumberField({ name, label, hint, value, typed, onType }: NumberFieldProps) {
  const { t } = useI18n();
  const limit = NUMBER_LIMITS[name];
  const input = useRef<HTMLInputElement>(null);
  const raw = typed ?? (typeof value === 'number' ? String(value) : '');
  const problem = limitProblem(limit, raw);

  useEffect(() => {
    input.current?.setCustomValidity(problem ? problemText(problem, t) : '');
  }, [problem, t]);

  return (
    <label className="field">
      <span className="field-label">
        {t(label)}
        {hint ? <span className="settings-hint"> · {t(hint)}</span> : null}
      </span>
      <input
        ref={input}
        className="input"
        type="number"
        name={name}
        inputMode="decimal"
        required
        min={limit.min}
        max={limit.max}
        step={limit.step}
        value={raw}
        onChange={(event) => {
          const text = event.target.value;
          onType(text, limitProblem(limit, text) ? null : Number(text.replace(',', '.')));
        }}
      />
    </label>
  );
}

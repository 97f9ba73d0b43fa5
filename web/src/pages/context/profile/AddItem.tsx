import { useState } from 'react';
import type { ContextKind } from '@/api/resources/context';
import { useI18n } from '@/i18n/useI18n';
import { ITEM_MAX_LENGTH } from './contextRules';

export function AddItem({ onAdd }: { onAdd: (kind: ContextKind, text: string) => void }) {
  const { t } = useI18n();
  const [kind, setKind] = useState<ContextKind>('rule');
  const [text, setText] = useState('');
  const ready = text.trim() !== '';
  const add = () => {
    if (!ready) return;
    onAdd(kind, text);
    setText('');
  };
  return (
    <div className="ctx-card ctx-add">
      <h3>{t('Добавить вручную')}</h3>
      <div className="ctx-add-row">
        <select
          className="input"
          aria-label={t('Тип нового пункта')}
          value={kind}
          onChange={(event) => setKind(event.target.value as ContextKind)}
        >
          <option value="rule">{t('Правило')}</option>
          <option value="fact">{t('Текущий факт')}</option>
        </select>
        <input
          className="input"
          aria-label={t('Новый пункт контекста')}
          placeholder={t('Что ассистенту важно помнить?')}
          maxLength={ITEM_MAX_LENGTH}
          value={text}
          onChange={(event) => setText(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Enter') {
              event.preventDefault();
              add();
            }
          }}
        />
        <button type="button" className="btn btn-secondary" disabled={!ready} onClick={add}>
          {t('Добавить')}
        </button>
      </div>
      <p className="ctx-note">
        {t('Сначала добавьте пункт в список, затем сохраните весь контекст кнопкой ниже.')}
      </p>
    </div>
  );
}

import { useI18n } from '@/i18n/useI18n';
import { AddItem } from './AddItem';
import { ItemColumn } from './ItemColumn';
import { SuggestionsBlock } from './SuggestionsBlock';
import type { ContextProfile } from './useContextProfile';

export function BasicsSection({ profile }: { profile: ContextProfile }) {
  const { t } = useI18n();
  return (
    <>
      <div className="ctx-card">
        <h3>{t('Обо мне')}</h3>
        <p className="ctx-note">
          {t('Роль, ответственность и полномочия. Это используется в локальном чате и черновиках.')}
        </p>
        <textarea
          className="input"
          rows={5}
          aria-label={t('Обо мне')}
          placeholder={t('Чем я занимаюсь, за что отвечаю, какие решения могу принимать…')}
          value={profile.about}
          onChange={(event) => profile.setAbout(event.target.value)}
        />
      </div>
      <div className="ctx-columns">
        {(['rule', 'fact'] as const).map((kind) => (
          <ItemColumn
            key={kind}
            kind={kind}
            items={profile.items}
            onChange={profile.update}
            onRemove={profile.remove}
          />
        ))}
      </div>
      <AddItem onAdd={profile.add} />
      <div className="ctx-actions ctx-save-bar">
        <button
          type="button"
          className="btn btn-primary"
          disabled={profile.saving}
          onClick={() => void profile.save()}
        >
          {profile.saving ? t('Сохраняю…') : t('Сохранить контекст')}
        </button>
        <span className="ctx-note">{t('Сохранённые сведения применяются сразу.')}</span>
      </div>
      <SuggestionsBlock profile={profile} />
    </>
  );
}

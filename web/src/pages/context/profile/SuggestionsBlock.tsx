import { Link } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import type { ContextProfile } from './useContextProfile';

export function SuggestionsBlock({ profile }: { profile: ContextProfile }) {
  const { t } = useI18n();
  return (
    <details className="ctx-card ctx-fold">
      <summary>
        <strong>{t('Предложения из переписки')}</strong>
        <span className="ctx-note">
          {' '}
          — {t('Можно дополнить контекст с помощью локальной модели')}
        </span>
      </summary>
      <p className="ctx-note">
        {t(
          'Нажмите «Найти предложения». Просмотрите найденные правила и факты, откройте письмо-источник и сохраните только подходящие пункты.',
        )}
      </p>
      <button
        type="button"
        className="btn btn-secondary"
        disabled={profile.finding || profile.saving}
        onClick={() => void profile.find()}
      >
        {profile.finding ? t('Изучаю письма…') : t('Найти предложения')}
      </button>
      <ul className="ctx-suggestions">
        {profile.suggestions.map((suggestion, index) => (
          <li key={`${index}-${suggestion.text}`} className="ctx-suggestion">
            <p>
              <strong>{suggestion.kind === 'rule' ? t('Правило') : t('Текущий факт')}</strong>
              {' · '}
              {suggestion.text}
            </p>
            <div className="ctx-actions">
              {suggestion.source_email_id ? (
                <Link to={`/mail/${encodeURIComponent(suggestion.source_email_id)}`}>
                  {t('Посмотреть письмо')}
                </Link>
              ) : null}
              <button
                type="button"
                className="btn btn-primary"
                disabled={profile.saving}
                onClick={() => void profile.take(suggestion)}
              >
                {t('Сохранить')}
              </button>
              <button
                type="button"
                className="btn btn-ghost"
                onClick={() => profile.refuse(suggestion)}
              >
                {t('Отклонить')}
              </button>
            </div>
          </li>
        ))}
      </ul>
    </details>
  );
}

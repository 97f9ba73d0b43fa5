import { ANALYSIS_MAX_LENGTH } from './corpusRules';
import { useI18n } from '@/i18n/useI18n';
import { InAppMarkdown } from './InAppMarkdown';
import type { CorpusDocumentState } from './useCorpusDocument';

export function ObservationsEditor({
  open,
  saving,
}: {
  open: CorpusDocumentState;
  saving: boolean;
}) {
  const { t } = useI18n();
  return (
    <div className={open.theirs === null ? 'ctx-editor' : 'ctx-editor has-conflict'}>
      <div className="ctx-editor-mine">
        <textarea
          className="input"
          rows={18}
          maxLength={ANALYSIS_MAX_LENGTH}
          aria-label={t('Наблюдения о переписке')}
          value={open.editText}
          onChange={(event) => open.setEditText(event.target.value)}
        />
        <div className="ctx-actions">
          <button
            type="button"
            className="btn btn-primary"
            disabled={saving}
            onClick={() => void open.change({ analysis: open.editText })}
          >
            {t('Сохранить правки')}
          </button>
          <button
            type="button"
            className="btn btn-ghost"
            disabled={saving}
            onClick={open.cancelEdit}
          >
            {t('Отменить')}
          </button>
        </div>
      </div>
      {open.theirs !== null ? (
        <section className="ctx-editor-theirs" aria-label={t('Более новая версия на сервере')}>
          <h4>{t('Более новая версия на сервере')}</h4>
          <p className="ctx-note">
            {t(
              'Пока вы правили, наблюдения изменили в другом месте. Ваш текст сохранён в редакторе: «Сохранить правки» запишет его поверх новой версии.',
            )}
          </p>
          <InAppMarkdown>{open.theirs}</InAppMarkdown>
          <button type="button" className="btn btn-secondary" onClick={open.takeTheirs}>
            {t('Взять новую версию в редактор')}
          </button>
        </section>
      ) : null}
    </div>
  );
}

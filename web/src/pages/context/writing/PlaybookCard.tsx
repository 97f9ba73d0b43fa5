import { useState } from 'react';
import {
  fetchDefaultInstructions,
  saveContext,
  type ContextSettings,
} from '@/api/resources/context';
import { useConfirm } from '@/frame/components/useConfirm';
import { pluralNoun } from '@/frame/format/plural';
import { useI18n } from '@/i18n/useI18n';
import { failureText } from '../failureText';
import type { Notices } from '../useNotices';
import { playbookSize, playbookToc } from './playbook';

export interface PlaybookCardProps {
  instructions: string;
  onSaved: (settings: ContextSettings) => void;
  notices: Notices;
}

export function PlaybookCard({ instructions, onSaved, notices }: PlaybookCardProps) {
  const { t } = useI18n();
  const confirm = useConfirm();
  const [draft, setDraft] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  const toc = playbookToc(instructions);
  const size = playbookSize(instructions);

  const save = async () => {
    if (draft === null) return;
    notices.clear();
    setSaving(true);
    try {
      onSaved(await saveContext({ 'draft.instructions': draft }));
      notices.succeed(t('Методичка сохранена'));
      setDraft(null);
    } catch (failure) {
      notices.fail(failureText(failure));
    } finally {
      setSaving(false);
    }
  };

  const restore = async () => {
    const answer = await confirm({
      title: 'Вернуть методичку из поставки?',
      text: 'Ваши правки будут потеряны.',
      confirmLabel: 'Вернуть',
      danger: true,
    });
    if (answer !== 'yes') return;
    try {
      setDraft(await fetchDefaultInstructions());
    } catch {
      // The editor keeps what it holds; nothing else to report.
    }
  };

  return (
    <div className="ctx-card ctx-playbook">
      <div className="ctx-card-head">
        <div>
          <h3>{t('Методичка для черновиков')}</h3>
          <p className="ctx-note">
            {t('Регистры тона, структура письма, конфиденциальность, юридические правила')}
          </p>
        </div>
        {draft === null ? (
          <button
            type="button"
            className="btn btn-secondary"
            onClick={() => setDraft(instructions)}
          >
            {t('Редактировать')}
          </button>
        ) : null}
      </div>
      {draft === null ? (
        toc.length === 0 ? (
          <p className="ctx-empty">{t('Методичка не задана.')}</p>
        ) : (
          <>
            <ol className="ctx-toc">
              {toc.map((title, index) => (
                <li key={index}>{title}</li>
              ))}
            </ol>
            <p className="ctx-note">
              {[
                `${size.sections} ${pluralNoun(size.sections, 'раздел', 'раздела', 'разделов')}`,
                `${size.lines} ${pluralNoun(size.lines, 'строка', 'строки', 'строк')}`,
                `${size.characters} ${pluralNoun(size.characters, 'символ', 'символа', 'символов')}`,
              ].join(' · ')}
            </p>
          </>
        )
      ) : (
        <>
          <textarea
            className="input ctx-playbook-editor"
            rows={18}
            aria-label={t('Методичка для черновиков')}
            value={draft}
            onChange={(event) => setDraft(event.target.value)}
          />
          <div className="ctx-actions">
            <button
              type="button"
              className="btn btn-primary"
              disabled={saving}
              onClick={() => void save()}
            >
              {t('Сохранить')}
            </button>
            <button
              type="button"
              className="btn btn-ghost"
              disabled={saving}
              onClick={() => setDraft(null)}
            >
              {t('Отмена')}
            </button>
            <button
              type="button"
              className="btn btn-ghost"
              disabled={saving}
              onClick={() => void restore()}
            >
              {t('Вернуть исходную')}
            </button>
          </div>
        </>
      )}
    </div>
  );
}

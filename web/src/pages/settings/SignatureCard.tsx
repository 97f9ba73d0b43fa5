import { useEffect, useState } from 'react';
import { useI18n } from '../../i18n/useI18n';
import { BusyLabel, SettingsCard } from './SettingsCard';
import { loadSignatureLogo } from './signatureLogo';

export interface SignatureCardProps {
  html: string;
  saving: boolean;
  onSave: (html: string) => Promise<boolean>;
}

const FRAME_STYLE = '<style>body{margin:0;padding:12px;background:#fff}</style>';

/** The preview's document: the signature with its logo inlined, in a frame that may run nothing. */
export function previewDocument(html: string, logo: string | null): string {
  const body = logo ? html.split('cid:logo').join(logo) : html;
  return `<!doctype html><html><head><meta charset="utf-8">${FRAME_STYLE}</head><body>${body}</body></html>`;
}

export function SignatureCard({ html, saving, onSave }: SignatureCardProps) {
  const { t } = useI18n();
  const [logo, setLogo] = useState<string | null>(null);
  const [draft, setDraft] = useState<string | null>(null);

  useEffect(() => {
    let alive = true;
    loadSignatureLogo()
      .then((url) => {
        if (alive) setLogo(url);
      })
      .catch(() => {
        // Without the logo the preview shows the signature as it is.
      });
    return () => {
      alive = false;
    };
  }, []);

  const save = async () => {
    if (draft === null) return;
    if (await onSave(draft)) setDraft(null);
  };

  return (
    <SettingsCard title="Подпись в письмах" subtitle="Добавляется к каждому отправленному письму">
      {draft === null ? (
        <>
          {html.trim() ? (
            <iframe
              className="settings-signature-frame"
              title={t('Подпись в письмах')}
              sandbox=""
              srcDoc={previewDocument(html, logo)}
            />
          ) : (
            <p className="muted">{t('Подпись не задана.')}</p>
          )}
          <div className="settings-actions">
            <button
              type="button"
              className="btn btn-secondary"
              disabled={saving}
              onClick={() => setDraft(html)}
            >
              {t('Изменить')}
            </button>
          </div>
        </>
      ) : (
        <>
          <textarea
            className="input settings-signature-editor"
            aria-label={t('Подпись в письмах')}
            value={draft}
            spellCheck={false}
            onChange={(event) => setDraft(event.target.value)}
          />
          <div className="settings-actions">
            <button
              type="button"
              className="btn btn-primary"
              disabled={saving}
              onClick={() => void save()}
            >
              <BusyLabel running={saving} idle="Сохранить" />
            </button>
            <button
              type="button"
              className="btn btn-ghost"
              disabled={saving}
              onClick={() => setDraft(null)}
            >
              {t('Отмена')}
            </button>
          </div>
        </>
      )}
    </SettingsCard>
  );
}

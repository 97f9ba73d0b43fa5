import type { ReactNode } from 'react';
import { Spinner } from '@/frame/components/Spinner';
import { useI18n } from '../../i18n/useI18n';

export interface SettingsCardProps {
  title: string;
  subtitle?: ReactNode;
  /** Beside the title: a counter or a state text. */
  aside?: ReactNode;
  children: ReactNode;
  className?: string;
}

/** One card of the settings page: a heading with its line of explanation, then the controls. */
export function SettingsCard({ title, subtitle, aside, children, className }: SettingsCardProps) {
  const { t } = useI18n();
  return (
    <section className={`settings-card${className ? ` ${className}` : ''}`} aria-label={t(title)}>
      <header className="settings-card-head">
        <div>
          <h2 className="settings-card-title">{t(title)}</h2>
          {subtitle ? (
            <p className="settings-card-subtitle">
              {typeof subtitle === 'string' ? t(subtitle) : subtitle}
            </p>
          ) : null}
        </div>
        {aside ? <div className="settings-card-aside">{aside}</div> : null}
      </header>
      {children}
    </section>
  );
}

/** A button's label that turns into a spinner and a running text while its action runs. */
export function BusyLabel({
  running,
  idle,
  busy,
  icon,
}: {
  running: boolean;
  idle: string;
  busy?: string;
  icon?: ReactNode;
}) {
  const { t } = useI18n();
  return running ? (
    <>
      <Spinner size={14} />
      {t(busy ?? idle)}
    </>
  ) : (
    <>
      {icon}
      {t(idle)}
    </>
  );
}

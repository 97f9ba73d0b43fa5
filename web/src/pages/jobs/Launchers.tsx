import { memo } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '@/frame/components/Icon';
import { jobTypeInfo } from './jobTypes';

interface LauncherProps {
  type: string;
  busy: boolean;
  starting: boolean;
  onStart: (type: string) => void;
}

const Launcher = memo(function Launcher({ type, busy, starting, onStart }: LauncherProps) {
  const { t } = useI18n();
  const info = jobTypeInfo(type);
  return (
    <li className="jobs-launcher" data-type={type}>
      <div className="jobs-launcher-text">
        <div className="jobs-launcher-title">{t(info.title)}</div>
        {info.description ? (
          <div className="jobs-launcher-description">{t(info.description)}</div>
        ) : null}
      </div>
      {busy ? (
        <button type="button" className="btn btn-secondary jobs-launcher-button" disabled>
          <Icon name="loader" size={15} className="spin" />
          {t('Выполняется')}
        </button>
      ) : (
        <button
          type="button"
          className="btn btn-secondary jobs-launcher-button"
          disabled={starting}
          onClick={() => onStart(type)}
        >
          <Icon name="play" size={15} />
          {t('Запустить')}
        </button>
      )}
    </li>
  );
});

interface LaunchersProps {
  types: string[];
  busyTypes: Set<string>;
  starting: string | null;
  onStart: (type: string) => void;
}

/** One launcher per job type the server offers, in the server's order. */
export function Launchers({ types, busyTypes, starting, onStart }: LaunchersProps) {
  if (types.length === 0) return null;
  return (
    <ul className="jobs-launchers">
      {types.map((type) => (
        <Launcher
          key={type}
          type={type}
          busy={busyTypes.has(type)}
          starting={starting === type}
          onStart={onStart}
        />
      ))}
    </ul>
  );
}

import { useLocation, useNavigate } from 'react-router-dom';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import { titleBarTitle } from './navigation';
import './TitleBar.css';

/** The desktop window's own title bar; pressing on it (not on a button) moves the window. */
export function TitleBar() {
  const { t } = useI18n();
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const title = titleBarTitle(pathname);
  return (
    <header className="titlebar" data-drag-region>
      <div className="titlebar-history">
        <button
          type="button"
          className="titlebar-button"
          title={t('Назад')}
          aria-label={t('Назад')}
          onClick={() => navigate(-1)}
        >
          <Icon name="back" size={15} />
        </button>
        <button
          type="button"
          className="titlebar-button is-forward"
          title={t('Вперёд')}
          aria-label={t('Вперёд')}
          onClick={() => navigate(1)}
        >
          <Icon name="back" size={15} />
        </button>
      </div>
      {title ? <div className="titlebar-title">{t(title)}</div> : null}
    </header>
  );
}

import { Component, type ErrorInfo, type ReactNode } from 'react';
import { t } from '@/i18n/translate';
import { Icon } from './Icon';
import './ErrorBoundary.css';

export interface ErrorBoundaryProps {
  /** "app" around the whole application, anything else (or nothing) around one page. */
  scope?: string;
  children: ReactNode;
}

interface State {
  error: Error | null;
}

function asError(value: unknown): Error {
  return value instanceof Error ? value : new Error(String(value));
}

/** Keeps a rendering fault inside its subtree and offers a retry or a full reload. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: asError(error) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo) {
    console.error('Ошибка отрисовки:', asError(error), info.componentStack);
  }

  private retry = () => this.setState({ error: null });

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    const whole = this.props.scope === 'app';
    return (
      <div className={`error-boundary${whole ? ' is-app' : ''}`} role="alert">
        <div className="error-boundary-card">
          <span className="error-boundary-icon">
            <Icon name="alert" size={20} />
          </span>
          <h2 className="error-boundary-title">
            {t(whole ? 'Приложение остановилось' : 'Страница не открылась')}
          </h2>
          <p className="error-boundary-text">
            {t(
              'Что-то пошло не так при отрисовке. Данные не потеряны — это сбой на экране, а не в хранилище.',
            )}
          </p>
          {error.message ? <pre className="error-boundary-message">{error.message}</pre> : null}
          <div className="error-boundary-actions">
            <button type="button" className="btn btn-primary" onClick={this.retry}>
              <Icon name="refresh" size={15} />
              {t('Попробовать снова')}
            </button>
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => window.location.reload()}
            >
              {t('Перезагрузить приложение')}
            </button>
          </div>
        </div>
      </div>
    );
  }
}

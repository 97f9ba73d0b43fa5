import type { Ref } from 'react';
import { useI18n } from '@/i18n/useI18n';
import { Icon } from '../components/Icon';
import './AskButton.css';

/** The floating button that opens the ask window. */
export function AskButton({ onOpen, ref }: { onOpen: () => void; ref?: Ref<HTMLButtonElement> }) {
  const { t } = useI18n();
  return (
    <button
      ref={ref}
      type="button"
      className="ask-button"
      title={t('Попроси Morvessa')}
      aria-label={t('Попроси Morvessa')}
      onClick={onOpen}
    >
      <Icon name="spark" size={18} />
    </button>
  );
}

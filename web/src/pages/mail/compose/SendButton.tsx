import type { ReactNode } from 'react';

import { BusyIcon } from '@/frame/components/Spinner';

interface SendButtonProps {
  sending: boolean;
  disabled: boolean;
  onSend: () => void;
  className?: string;
  children: ReactNode;
}

/** The primary send button of every composer; its icon spins while the letter is on its way. */
export function SendButton({ sending, disabled, onSend, className, children }: SendButtonProps) {
  return (
    <button
      type="button"
      className={className ? `btn btn-primary ${className}` : 'btn btn-primary'}
      disabled={disabled}
      onClick={onSend}
    >
      <BusyIcon busy={sending} name={'send'} size={15} />
      {children}
    </button>
  );
}

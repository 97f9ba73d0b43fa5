import { useI18n } from '@/i18n/useI18n';
import { pagerState } from './corpus/corpusRules';

export interface PagerProps {
  offset: number;
  shown: number;
  total: number;
  size: number;
  disabled?: boolean;
  onOffset: (offset: number) => void;
}

/** "Назад", the range shown out of the total, "Дальше"; nothing when one page holds all. */
export function Pager({ offset, shown, total, size, disabled = false, onOffset }: PagerProps) {
  const { t } = useI18n();
  const pager = pagerState(offset, shown, total, size);
  if (!pager) return null;
  return (
    <div className="ctx-pager">
      <button
        type="button"
        className="btn btn-ghost"
        disabled={!pager.canBack || disabled}
        onClick={() => onOffset(Math.max(0, offset - size))}
      >
        {t('Назад')}
      </button>
      <span>
        {pager.first}–{pager.last} / {pager.total}
      </span>
      <button
        type="button"
        className="btn btn-ghost"
        disabled={!pager.canForward || disabled}
        onClick={() => onOffset(offset + size)}
      >
        {t('Дальше')}
      </button>
    </div>
  );
}

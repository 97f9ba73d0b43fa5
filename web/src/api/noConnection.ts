// The message shown when no HTTP answer came at all. It names the server the user knows (not
// the bridge port) and guesses the likeliest cause from the kind of address.
import { t } from '@/i18n/translate';
import {
  effectiveAddress,
  isBridgedAddress,
  isLocalAddress,
  savedOrDefaultAddress,
} from '@/env/address';
import { ApiError } from './errors';

let bridgeRefusal: string | null = null;

/** The shell's own reason why it could not bridge into the private network, or null. */
export function setBridgeRefusal(text: string | null): void {
  bridgeRefusal = text;
}

function hint(address: string): string {
  if (address === '') return 'Похоже, сервер не отвечает.';
  if (isBridgedAddress(address)) {
    return 'Частная сеть не восстановилась. Проверьте интернет и повторите через несколько секунд.';
  }
  if (isLocalAddress(address)) {
    return 'Morvessa работает на этом же компьютере — похоже, он сейчас не запущен.';
  }
  return 'Проверьте адрес на экране входа и что компьютер с Morvessa включён и в той же сети.';
}

export function noConnectionError(): ApiError {
  const effective = effectiveAddress();
  const shown = isBridgedAddress(effective)
    ? savedOrDefaultAddress()
    : effective || window.location.origin;
  const reason = bridgeRefusal ? `${bridgeRefusal}.` : t(hint(effective));
  return new ApiError(`${t('Нет связи с сервером')} ${shown}. ${reason}`);
}

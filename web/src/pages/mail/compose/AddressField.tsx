import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { Icon } from '@/frame/components/Icon';
import { useI18n } from '@/i18n/useI18n';
import { fetchContacts, type Contact } from '../mailApi';
import { addChip, entryToAdd, isValidAddress, splitTyped } from './addressRules';
import './AddressField.css';

const SUGGEST_WAIT_MS = 180;

export interface AddressFieldProps {
  label: string;
  chips: string[];
  input: string;
  onChange: (chips: string[], input: string) => void;
  autoFocus?: boolean;
  disabled?: boolean;
  /** A control at the end of the field's line, such as the button that adds a copy field. */
  trailing?: ReactNode;
}

export function AddressField({
  label,
  chips,
  input,
  onChange,
  autoFocus,
  disabled,
  trailing,
}: AddressFieldProps) {
  const { t } = useI18n();
  const listId = useId();
  const [focused, setFocused] = useState(false);
  const [suggestions, setSuggestions] = useState<Contact[]>([]);
  const [highlight, setHighlight] = useState(0);
  const [closed, setClosed] = useState(false);
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!focused) return;
    const query = input.trim();
    const controller = new AbortController();
    const timer = setTimeout(() => {
      fetchContacts(query, controller.signal).then(
        (found) => {
          setSuggestions(
            Array.isArray(found)
              ? found.filter((c) => !chips.includes(c.address.toLowerCase()))
              : [],
          );
          setHighlight(0);
        },
        () => setSuggestions([]),
      );
    }, SUGGEST_WAIT_MS);
    return () => {
      clearTimeout(timer);
      controller.abort();
    };
  }, [input, focused, chips]);

  const showList = focused && !closed && suggestions.length > 0;
  const current = showList ? (suggestions[highlight] ?? null) : null;

  const add = (address: string, rest = '') => {
    onChange(addChip(chips, address), rest);
    setClosed(false);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' || event.key === ',' || event.key === ';') {
      const address = entryToAdd(input, current);
      if (address) {
        event.preventDefault();
        add(address);
      } else if (event.key !== 'Enter') {
        event.preventDefault();
      }
    } else if (event.key === 'Backspace' && input === '' && chips.length > 0) {
      onChange(chips.slice(0, -1), '');
    } else if (event.key === 'ArrowDown' && showList) {
      event.preventDefault();
      setHighlight((highlight + 1) % suggestions.length);
    } else if (event.key === 'ArrowUp' && showList) {
      event.preventDefault();
      setHighlight((highlight - 1 + suggestions.length) % suggestions.length);
    } else if (event.key === 'Escape' && showList) {
      event.preventDefault();
      event.stopPropagation();
      setClosed(true);
    }
  };

  const onType = (value: string) => {
    setClosed(false);
    // A pasted list: every complete address becomes a chip.
    if (/[,;]/.test(value)) {
      const { addresses, rest } = splitTyped(value);
      if (addresses.length > 0) {
        onChange(addresses.reduce(addChip, chips), rest);
        return;
      }
    }
    onChange(chips, value);
  };

  return (
    <div
      className={`address-field${focused ? ' is-focused' : ''}`}
      onClick={() => field.current?.focus()}
    >
      <span className="address-label">{t(label)}</span>
      <div className="address-chips">
        {chips.map((chip) => (
          <span key={chip} className="address-chip">
            {chip}
            <button
              type="button"
              className="address-chip-remove"
              title={t('Убрать')}
              aria-label={`${t('Убрать')} ${chip}`}
              disabled={disabled}
              onClick={() =>
                onChange(
                  chips.filter((other) => other !== chip),
                  input,
                )
              }
            >
              <Icon name="close" size={11} />
            </button>
          </span>
        ))}
        <input
          ref={field}
          className="address-input"
          value={input}
          autoFocus={autoFocus}
          disabled={disabled}
          aria-label={t(label)}
          placeholder={chips.length === 0 ? t('имя или адрес') : ''}
          role="combobox"
          aria-expanded={showList}
          aria-controls={listId}
          autoComplete="off"
          spellCheck={false}
          onChange={(event) => onType(event.target.value)}
          onKeyDown={onKeyDown}
          onFocus={() => setFocused(true)}
          onBlur={() => {
            setFocused(false);
            if (isValidAddress(input)) add(input);
          }}
        />
      </div>
      {showList ? (
        <ul className="address-suggestions" id={listId} role="listbox">
          {suggestions.map((contact, index) => (
            <li
              key={contact.address}
              role="option"
              aria-selected={index === highlight}
              className={`address-suggestion${index === highlight ? ' is-active' : ''}`}
              onMouseDown={(event) => {
                event.preventDefault();
                add(contact.address);
              }}
              onMouseEnter={() => setHighlight(index)}
            >
              <span className="address-suggestion-name">
                {contact.name?.trim() || contact.address}
              </span>
              <span className="address-suggestion-address">{contact.address}</span>
              <span className="address-suggestion-meta">
                {contact.mine ? t('переписка') : t('входящие')} · {contact.letters}
              </span>
            </li>
          ))}
        </ul>
      ) : null}
      {trailing}
    </div>
  );
}

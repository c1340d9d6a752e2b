-- The locker code's backup is kept encrypted: the table holds only ciphertext, under a key
-- of its own in the private schema that no client role reaches, so a copy of the table (an
-- export, a log of its rows, a policy gone wrong) shows no code. The three functions are
-- the only readers and writers, as before.
create schema if not exists extensions;
create extension if not exists pgcrypto with schema extensions;

create table private.locker_code_key (
  only_row boolean primary key default true check (only_row),
  secret text not null
);
revoke all on private.locker_code_key from public, anon, authenticated;
insert into private.locker_code_key (secret) values (encode(extensions.gen_random_bytes(32), 'hex'));

alter table public.locker_codes add column code_encrypted bytea;
update public.locker_codes
  set code_encrypted = extensions.pgp_sym_encrypt(code, (select k.secret from private.locker_code_key k));
alter table public.locker_codes alter column code_encrypted set not null;
alter table public.locker_codes drop column code;

create or replace function public.get_locker_code() returns text
language plpgsql stable security definer set search_path = '' as $$
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  return (select extensions.pgp_sym_decrypt(l.code_encrypted, k.secret)
          from public.locker_codes l cross join private.locker_code_key k
          where l.user_id = auth.uid());
end
$$;

create or replace function public.set_locker_code(p_code text) returns void
language plpgsql security definer set search_path = '' as $$
declare
  cleaned text := btrim(p_code);
begin
  if auth.uid() is null then
    raise exception 'Not signed in' using errcode = '42501';
  end if;
  if cleaned is null or char_length(cleaned) not between 1 and 32 then
    raise exception 'A locker code has 1 to 32 characters' using errcode = '22023';
  end if;
  insert into public.locker_codes (user_id, code_encrypted)
    values (auth.uid(), extensions.pgp_sym_encrypt(cleaned, (select k.secret from private.locker_code_key k)))
    on conflict (user_id) do update set code_encrypted = excluded.code_encrypted, updated_at = now();
end
$$;

-- ============================================================================
-- What the DIME of Santa Catarina reads beyond the base schema: the fiscal-book
-- flags of the order and entry-note categories, the tax lines of the incoming
-- notes and the taxation code of the outgoing ones, and the point-of-sale sales
-- of the cooperative's rural properties. Tables already declared elsewhere list
-- only the columns this file adds (beside their key).
-- ============================================================================

-- LIVRO_FISCAL: 1 when the category's notes enter the fiscal books;
-- REGISTRO_54: 1 when their items are itemised; TIPO_REGISTRO_54: "I" the
-- notes carry items, "C" they are complements of value or tax (their amounts
-- are in the tax lines of OBRIX_FIS.TRIBUTACAO_SAIDA).
CREATE TABLE OBRIX_VEN.CATEGORIA_PEDIDO (
  SEQUENCIAL_CATEGORIA_PEDIDO  NUMBER(10) NOT NULL,
  LIVRO_FISCAL                 NUMBER(1) DEFAULT 1,
  REGISTRO_54                  NUMBER(1) DEFAULT 1,
  TIPO_REGISTRO_54             VARCHAR2(1) DEFAULT 'I',
  CONSTRAINT PK_CATEGORIA_PEDIDO PRIMARY KEY (SEQUENCIAL_CATEGORIA_PEDIDO)
);

-- ISENTA_VALOR_CONTABIL: 1 when the category's notes stay out of the
-- accounting value of the books.
CREATE TABLE OBRIX_MAT.CATEGORIA_NOTA_ENTRADA (
  SEQUENCIAL_CATEGORIA_ENTRADA  NUMBER(10) NOT NULL,
  LIVRO_FISCAL                  NUMBER(1) DEFAULT 1,
  ISENTA_VALOR_CONTABIL         NUMBER(1) DEFAULT 0,
  CONSTRAINT PK_CATEGORIA_NOTA_ENTRADA PRIMARY KEY (SEQUENCIAL_CATEGORIA_ENTRADA)
);

-- Tax lines of an incoming note, one per tax and taxation of the note.
-- CODIGO_TIPO_IMPOSTO: 1 ICMS, 2 IPI, 11 ICMS of the note's services.
-- CODIGO_TIPO_TRIBUTACAO: 1 taxed with credit, 2 exempt, 3 other, 4 base of
-- the tax substitution, 5 tax substitution borne on entry.
CREATE TABLE OBRIX_MAT.TRIBUTACAO_ENTRADA (
  ID_TRIBUTACAO_ENTRADA    NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_ENTRADA  NUMBER(12) NOT NULL,
  CODIGO_TIPO_IMPOSTO      NUMBER(2) NOT NULL,
  CODIGO_TIPO_TRIBUTACAO   NUMBER(2) NOT NULL,
  BASE_CALCULO             NUMBER(15,2) DEFAULT 0,
  ALIQUOTA                 NUMBER(7,4) DEFAULT 0,
  IMPOSTO_CREDITADO        NUMBER(15,2) DEFAULT 0,
  CONSTRAINT PK_TRIBUTACAO_ENTRADA PRIMARY KEY (ID_TRIBUTACAO_ENTRADA)
);

CREATE INDEX OBRIX_MAT.IX_TRIBUTACAO_ENTRADA_NOTA ON OBRIX_MAT.TRIBUTACAO_ENTRADA (SEQUENCIAL_NOTA_ENTRADA);

-- The tax lines of an outgoing note: TIPO_IMPOSTO is the tax (1 ICMS, 2 IPI,
-- beside the withheld ones), VALOR the tax debited, CODIGO_TIPO_TRIBUTACAO
-- the taxation as on the incoming lines (1 taxed, 4 base of the tax
-- substitution); empty on the withheld taxes.
CREATE TABLE OBRIX_FIS.TRIBUTACAO_SAIDA (
  ID_TRIBUTACAO_SAIDA     NUMBER(12) NOT NULL,
  CODIGO_TIPO_TRIBUTACAO  NUMBER(2),
  CONSTRAINT PK_TRIBUTACAO_SAIDA PRIMARY KEY (ID_TRIBUTACAO_SAIDA)
);

-- The cooperative's members' rural properties, with their state.
CREATE TABLE OBRIX_COOP.PROPRIEDADE_RURAL (
  ID_PROPRIEDADE_RURAL  NUMBER(10) NOT NULL,
  NOME                  VARCHAR2(100),
  UF                    VARCHAR2(2),
  CONSTRAINT PK_COOP_PROPRIEDADE_RURAL PRIMARY KEY (ID_PROPRIEDADE_RURAL)
);

-- Sales of the point-of-sale terminals to a rural property, and the outgoing
-- notes that document them.
CREATE TABLE OBRIX_FIN.VENDA_PDV (
  SEQUENCIAL_VENDA_PDV  NUMBER(12) NOT NULL,
  CODIGO_EMPRESA        NUMBER(6) NOT NULL,
  SEQUENCIAL_PDV        NUMBER(10),
  DATA_VENDA            DATE,
  ID_PROPRIEDADE_RURAL  NUMBER(10),
  CONSTRAINT PK_VENDA_PDV PRIMARY KEY (SEQUENCIAL_VENDA_PDV)
);

CREATE TABLE OBRIX_FIN.VENDA_PDV_NOTA (
  SEQUENCIAL_VENDA_PDV   NUMBER(12) NOT NULL,
  SEQUENCIAL_NOTA_SAIDA  NUMBER(12) NOT NULL,
  CONSTRAINT PK_VENDA_PDV_NOTA PRIMARY KEY (SEQUENCIAL_VENDA_PDV, SEQUENCIAL_NOTA_SAIDA)
);
